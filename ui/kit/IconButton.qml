// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A square button showing one pictogram; its tooltip text names it.
ButtonBase {
    id: control

    property string size: "md"
    readonly property real side: size === "sm" ? 32 : size === "lg" ? 48 : 40

    variant: "ghost"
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
