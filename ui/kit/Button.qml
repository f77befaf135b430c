// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A text button, optionally led by a pictogram (`iconName`).
ButtonBase {
    id: control

    enum Size { Small, Medium, Large, Icon }

    property int size: Button.Size.Medium

    implicitHeight: size === Button.Size.Small ? 36 : size === Button.Size.Large ? 44 : 40
    implicitWidth: size === Button.Size.Icon ? 40 : implicitContentWidth + leftPadding + rightPadding
    leftPadding: {
        switch (size) {
        case Button.Size.Small:
            return 12;
        case Button.Size.Large:
            return 32;
        case Button.Size.Icon:
            return 0;
        default:
            return 16;
        }
    }
    rightPadding: leftPadding
    topPadding: size === Button.Size.Medium ? 8 : 0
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

            BodyText {
                anchors.verticalCenter: parent.verticalCenter
                visible: control.text !== ""
                text: control.text
                font: control.font
                color: control.contentColor
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }
}
