// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// A keyboard-focus ring drawn around its parent, apart from it by a gap in `gapColor`: the gap keeps the ring
// clear of a fill in the ring's own colour (a primary button), so the ring always borders the page's colour.
Item {
    id: root

    property real ringWidth: Theme.ringWidth
    property real gap: Theme.ringGap
    property real radius: 0
    property color ringColor: Theme.colorsFor(Window.window).ring
    property color gapColor: Theme.colorsFor(Window.window).background

    anchors.fill: parent
    anchors.margins: -(gap + ringWidth)

    Rectangle {
        anchors.fill: parent
        radius: root.radius + root.gap + root.ringWidth
        color: "transparent"
        border.width: root.ringWidth
        border.color: root.ringColor
    }

    Rectangle {
        visible: root.gap > 0
        anchors.fill: parent
        anchors.margins: root.ringWidth
        radius: root.radius + root.gap
        color: "transparent"
        border.width: root.gap
        border.color: root.gapColor
    }
}
