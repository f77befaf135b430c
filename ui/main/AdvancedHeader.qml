// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// Opens and closes the break editor's advanced section.
Pressable {
    id: control

    property bool open: false
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    property color contentColor: hovered ? colors.foreground : colors.mutedForeground
    Behavior on contentColor { ColorFade {} }

    Layout.alignment: Qt.AlignLeft
    hoverEnabled: true
    implicitWidth: implicitContentWidth
    implicitHeight: implicitContentHeight
    text: "Advanced Settings"
    Accessible.name: text

    contentItem: Row {
        spacing: 4

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: control.open ? "chevron-up" : "chevron-down"
            size: 16
            color: control.contentColor
        }

        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            color: control.contentColor
            font.weight: Theme.weightMedium
        }
    }

    background: Item {
        FocusRing {
            visible: control.visualFocus
            radius: Theme.radiusSmall
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
