// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One line of text whose digits each take the width of the widest one, so a countdown's figures do
// not shift whatever the font (Qt 6.4 cannot ask a font for its tabular figures). The glyphs are
// centred in a line box `lineHeight` high.
Item {
    id: root

    property string text
    property color color
    property font font
    property real lineHeight: font.pixelSize
    readonly property real digitWidth: {
        let widest = 0;
        for (const digit of "0123456789")
            widest = Math.max(widest, metrics.advanceWidth(digit));
        return widest;
    }

    implicitWidth: cells.implicitWidth
    implicitHeight: lineHeight

    FontMetrics {
        id: metrics
        font: root.font
    }

    Row {
        id: cells
        y: (root.lineHeight - metrics.ascent - metrics.descent) / 2

        // One cell per character; the cells stay while the text keeps its length.
        Repeater {
            model: root.text.length

            Text {
                required property int index
                readonly property string character: root.text.charAt(index)

                width: character >= "0" && character <= "9" ? root.digitWidth : implicitWidth
                horizontalAlignment: Text.AlignHCenter
                text: character
                color: root.color
                font: root.font
            }
        }
    }
}
