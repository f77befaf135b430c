// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A form message under the field at fault; nothing while its text is empty.
Text {
    Layout.fillWidth: true
    visible: text !== ""
    color: Theme.colorsFor(Window.window).destructive
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textXs.size
    lineHeightMode: Text.FixedHeight
    lineHeight: Theme.textXs.line
    wrapMode: Text.Wrap
}
