// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Sets its text (a Heading or BodyText of the kit, given as its child) in line boxes of the text's line
// height with the glyphs centred in each, so a line box smaller than the font's own height stays that
// small. Qt's fixed line height alone keeps the font's ascent at the top of the first line and the full
// font height for the last one.
Item {
    id: box

    default property Text label

    implicitWidth: label.implicitWidth
    // An empty text takes no room, like an empty paragraph.
    implicitHeight: label.text === "" ? 0 : label.lineCount * label.lineHeight

    FontMetrics {
        id: metrics
        font: box.label.font
    }

    Binding {
        target: box.label
        property: "parent"
        value: box
    }
    Binding {
        target: box.label
        property: "width"
        value: box.width
    }
    Binding {
        target: box.label
        property: "y"
        value: (box.label.lineHeight - metrics.ascent - metrics.descent) / 2
    }
}
