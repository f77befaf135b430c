// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The endless 2-second pulse: the target's opacity falls to 50 % halfway and comes back.
SequentialAnimation {
    id: pulse

    property Item target: null

    loops: Animation.Infinite

    NumberAnimation {
        target: pulse.target
        property: "opacity"
        from: 1
        to: 0.5
        duration: Theme.pulseDuration / 2
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.pulseCurve
    }
    NumberAnimation {
        target: pulse.target
        property: "opacity"
        from: 0.5
        to: 1
        duration: Theme.pulseDuration / 2
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Theme.pulseCurve
    }
}
