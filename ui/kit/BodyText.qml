// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Running text in the interface font: `size` is a step of Theme's type scale, whose line height sets the
// line box; `muted` draws it in muted-foreground. Weight, case and spacing stay the use's own.
Text {
    property var size: Theme.textSm
    property bool muted: false
    // Lines as high as the font makes them, for text set without the scale's line box.
    property bool naturalLineHeight: false
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)

    color: muted ? colors.mutedForeground : colors.foreground
    font.family: Theme.fontFamily
    font.pixelSize: size.size
    lineHeightMode: naturalLineHeight ? Text.ProportionalHeight : Text.FixedHeight
    lineHeight: naturalLineHeight ? 1 : size.line
}
