// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// The 16-pixel medium label of a settings row.
Text {
    Layout.fillWidth: true
    color: Theme.colorsFor(Window.window).cardForeground
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textBase.size
    font.weight: Theme.weightMedium
    lineHeightMode: Text.FixedHeight
    lineHeight: Theme.textBase.line
    wrapMode: Text.Wrap
}
