// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A square button showing one pictogram; its tooltip text names it.
ButtonBase {
    id: control

    enum Size { Small, Medium, Large }

    property int size: IconButton.Size.Medium
    readonly property real side: size === IconButton.Size.Small ? 32 : size === IconButton.Size.Large ? 48 : 40

    variant: IconButton.Variant.Ghost
    implicitWidth: side
    implicitHeight: side
    padding: 0

    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.contentColor
        }
    }
}
