// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import Restova.Kit

// One weekday square of "Active Days": filled while the day is a working day.
T.AbstractButton {
    id: day

    property bool active
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)

    implicitWidth: 44
    implicitHeight: 44
    padding: 0
    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSm.size
    font.weight: Theme.weightMedium
    Accessible.checkable: true
    Accessible.checked: active

    contentItem: Text {
        text: day.text
        font: day.font
        color: day.active ? day.colors.primaryForeground : day.colors.secondaryForeground
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Behavior on color { ColorFade {} }
    }

    background: Rectangle {
        radius: Theme.radiusMedium
        color: day.active ? day.colors.primary
                          : day.hovered ? Theme.withAlpha(day.colors.secondary, 0.8) : day.colors.secondary
        Behavior on color { ColorFade {} }

        BoxShadow {
            visible: day.active
            layers: Theme.shadowSmall
            radius: parent.radius
        }

        FocusRing {
            visible: day.visualFocus
            radius: parent.radius
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
