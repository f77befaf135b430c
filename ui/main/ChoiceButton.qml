// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Restova.Kit

// A bordered button of the forms' pickers: filled with `primary` while chosen, plain otherwise.
// Its content draws itself in `contentColor`.
Pressable {
    id: control

    property bool chosen: false
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    readonly property color contentColor: chosen ? colors.primaryForeground : colors.mutedForeground

    hoverEnabled: true
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: chosen

    background: Rectangle {
        radius: Theme.radiusMedium
        color: control.chosen ? control.colors.primary
                              : control.hovered ? control.colors.secondary : control.colors.background
        border.width: 1
        border.color: control.chosen ? control.colors.primary : control.colors.border
        Behavior on color { ColorFade {} }
        Behavior on border.color { ColorFade {} }

        FocusRing {
            visible: control.visualFocus
            radius: parent.radius
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
