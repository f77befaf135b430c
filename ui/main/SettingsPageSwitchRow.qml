// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A setting that is on or off: its label and description at the left, its switch at the right edge.
// The switch and the optional note under the description are named after the row ("<objectName>Toggle",
// "<objectName>Note").
RowLayout {
    id: row

    property string label
    property string description
    // Said under the description while not empty.
    property string note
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
        BodyText {
            objectName: row.objectName + "Note"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: text !== ""
            text: row.note
            size: Theme.textXs
            muted: true
            wrapMode: Text.Wrap
        }
    }

    Toggle {
        objectName: row.objectName + "Toggle"
        Accessible.name: row.label
        pressed: row.checked
        onPressedChange: value => row.toggled(value)
    }
}
