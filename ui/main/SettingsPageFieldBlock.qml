// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A label, a description and the control under them, 8 pixels apart.
ColumnLayout {
    id: block

    property string label
    property string description

    Layout.fillWidth: true
    spacing: 8

    SettingsPageHeading {
        text: block.label
    }
    CardDescription {
        text: block.description
    }
}
