// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A block set off from the rows above by a 1-pixel line, with 16 pixels of space under the line.
Item {
    id: block

    default property alias content: column.data
    property alias spacing: column.spacing

    Layout.fillWidth: true
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + column.y

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.colorsFor(Window.window).border
    }

    ColumnLayout {
        id: column
        y: 17
        width: parent.width
        spacing: 0
    }
}
