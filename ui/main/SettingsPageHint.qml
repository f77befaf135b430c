// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// The 14-pixel muted description under a settings label.
Text {
    Layout.fillWidth: true
    color: Theme.colorsFor(Window.window).mutedForeground
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSm.size
    lineHeightMode: Text.FixedHeight
    lineHeight: Theme.textSm.line
    wrapMode: Text.Wrap
}
