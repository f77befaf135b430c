// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A heading: semibold with tight letter spacing, its size and line box set by `level`.
//   1  the break screen's title, 36 px on 40      2  a page's title, 30 px on 36
//   3  a section's title, 20 px on 28              4  a dialog's title, 18 px set solid
//   5  a card's title, 16 px set solid
Text {
    property int level: 2
    readonly property var step: [Theme.text4xl, Theme.text3xl, Theme.textXl, Theme.textLg, Theme.textBase][level - 1]
    // Dialog and card titles are set solid: the line as high as the text size.
    readonly property bool solid: level >= 4

    color: Theme.colorsFor(Window.window).foreground
    font.family: Theme.fontFamily
    font.pixelSize: step.size
    font.weight: Theme.weightSemibold
    font.letterSpacing: Theme.trackingTight * step.size
    lineHeightMode: Text.FixedHeight
    lineHeight: solid ? step.size : step.line
}
