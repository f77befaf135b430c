// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A full-width row of the tray popup. `danger` is the quitting entry, which turns red under the pointer.
Pressable {
    id: entry

    property bool danger: false
    readonly property bool pointed: hovered && enabled

    Layout.fillWidth: true
    implicitWidth: leftPadding + implicitContentWidth + rightPadding
    implicitHeight: topPadding + implicitContentHeight + bottomPadding
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSm.size
    font.weight: Theme.weightMedium

    contentItem: BodyText {
        text: entry.text
        font: entry.font
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        elide: Text.ElideRight
        color: entry.danger && entry.pointed ? Theme.lightRed : Theme.white
        Behavior on color { ColorFade {} }
    }

    background: Rectangle {
        radius: Theme.radiusMedium
        color: !entry.pointed ? Theme.withAlpha(Theme.white, 0)
             : entry.danger ? Theme.withAlpha(Theme.red, 0.1) : Theme.withAlpha(Theme.white, 0.1)
        Behavior on color { ColorFade {} }

        // The panel is dark in both themes, so the ring takes the dark variant's colour, apart by the panel's.
        FocusRing {
            visible: entry.visualFocus
            radius: parent.radius
            ringColor: Theme.dark.ring
            gapColor: Theme.popupPanel
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
