// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Text set in line boxes of a given height with the glyphs centred in each, so a line box smaller than
// the font's own height stays that small. Qt's fixed line height alone keeps the font's ascent at the
// top of the first line and the full font height for the last one.
Item {
    id: box

    property alias text: label.text
    property alias color: label.color
    property alias font: label.font
    property alias horizontalAlignment: label.horizontalAlignment
    property alias wrapMode: label.wrapMode
    property real lineHeight: font.pixelSize

    implicitWidth: label.implicitWidth
    // An empty text takes no room, like an empty paragraph.
    implicitHeight: text === "" ? 0 : label.lineCount * lineHeight

    FontMetrics {
        id: metrics
        font: label.font
    }

    Text {
        id: label
        width: box.width
        y: (box.lineHeight - metrics.ascent - metrics.descent) / 2
        lineHeightMode: Text.FixedHeight
        lineHeight: box.lineHeight
    }
}
