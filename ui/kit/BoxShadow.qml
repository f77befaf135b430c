// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Qt5Compat.GraphicalEffects

// Black shadow layers (Theme.shadowSmall and the like) behind a rounded rectangle of the parent's size.
// A glow extends `glowRadius` beyond its item and is half strong at its edge, so each layer's item is
// inset by half its blur, which is where a blurred box shadow is half strong too.
Item {
    id: root

    property var layers: Theme.shadowSmall
    property real radius: 0

    anchors.fill: parent
    z: -1

    Repeater {
        model: root.layers
        RectangularGlow {
            required property var modelData
            readonly property real inset: modelData.blur / 2 - modelData.spread
            x: modelData.x + inset
            y: modelData.y + inset
            width: Math.max(0, root.width - 2 * inset)
            height: Math.max(0, root.height - 2 * inset)
            glowRadius: modelData.blur
            spread: 0
            color: Qt.rgba(0, 0, 0, modelData.opacity)
            cornerRadius: Math.max(0, root.radius - inset) + glowRadius
        }
    }
}
