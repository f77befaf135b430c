// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A text button, optionally led by a pictogram (`iconName`).
ButtonBase {
    id: control

    property string size: "md"

    implicitHeight: size === "sm" ? 36 : size === "lg" ? 44 : 40
    implicitWidth: size === "icon" ? 40 : implicitContentWidth + leftPadding + rightPadding
    leftPadding: size === "sm" ? 12 : size === "lg" ? 32 : size === "icon" ? 0 : 16
    rightPadding: leftPadding
    topPadding: size === "md" ? 8 : 0
    bottomPadding: topPadding

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight

        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.iconName !== ""
                name: control.iconName
                size: control.iconSize
                color: control.contentColor
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.text !== ""
                text: control.text
                font: control.font
                color: control.contentColor
                lineHeightMode: Text.FixedHeight
                lineHeight: Theme.textSm.line
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }
}
