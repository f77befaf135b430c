// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The fade every fill, text and border colour change runs through.
ColorAnimation {
    duration: Theme.colorDuration
    easing.type: Easing.BezierSpline
    easing.bezierCurve: Theme.standardCurve
}
