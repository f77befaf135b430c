// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// A horizontal range control; the caller gives `from`, `to`, `stepSize`, `value` and handles `moved`.
T.Slider {
    id: control

    readonly property ThemePalette colors: Theme.colorsFor(Window.window)

    implicitWidth: 200
    implicitHeight: 20
    padding: 0
    snapMode: T.Slider.SnapAlways
    opacity: enabled ? 1 : 0.5

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + (control.availableHeight - height) / 2
        width: control.availableWidth
        height: 8
        radius: 8
        color: control.colors.secondary

        Rectangle {
            width: control.visualPosition * parent.width
            height: parent.height
            radius: parent.radius
            color: control.colors.primary
        }
    }

    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + (control.availableHeight - height) / 2
        width: 16
        height: 16
        radius: 8
        color: control.colors.primary

        FocusRing {
            visible: control.visualFocus
            radius: parent.radius
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
