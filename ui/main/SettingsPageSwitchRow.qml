// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A setting that is on or off: its label and description at the left, its switch at the right edge.
// The switch is named after the row ("<objectName>Toggle").
RowLayout {
    id: row

    property string label
    property string description
    property bool checked
    signal toggled(bool value)

    Layout.fillWidth: true
    spacing: 16

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 0

        SettingsPageHeading {
            text: row.label
        }
        CardDescription {
            text: row.description
        }
    }

    Toggle {
        objectName: row.objectName + "Toggle"
        Accessible.name: row.label
        pressed: row.checked
        onPressedChange: value => row.toggled(value)
    }
}
