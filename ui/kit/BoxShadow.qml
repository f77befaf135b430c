// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
// Its C++ items are reached through the module, not the folder.
import Restova.Kit

// Black shadow layers (Theme.shadowSmall and the like) behind a rounded rectangle of the parent's size:
// each layer's box is the parent's grown by its spread and moved by its offset, then blurred.
Item {
    id: root

    property var layers: Theme.shadowSmall
    property real radius: 0

    anchors.fill: parent
    z: -1

    Repeater {
        model: root.layers
        ShadowLayer {
            required property var modelData
            readonly property real grow: modelData.spread + modelData.blur
            x: modelData.x - grow
            y: modelData.y - grow
            width: Math.max(0, root.width + 2 * grow)
            height: Math.max(0, root.height + 2 * grow)
            blur: modelData.blur
            cornerRadius: Math.max(0, root.radius + modelData.spread)
            color: Qt.rgba(0, 0, 0, modelData.opacity)
        }
    }
}
