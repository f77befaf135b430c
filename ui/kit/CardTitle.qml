// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// A Card's heading.
Text {
    id: title

    // The surrounding text's size, unless the use sets another.
    property real size: Theme.rootSize

    Layout.fillWidth: true
    color: Theme.colorsFor(Window.window).cardForeground
    font.family: Theme.fontFamily
    font.pixelSize: size
    font.weight: Theme.weightSemibold
    font.letterSpacing: Theme.trackingTight * size
    lineHeightMode: Text.FixedHeight
    lineHeight: size
    wrapMode: Text.Wrap
}
