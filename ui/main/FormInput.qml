// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A form's text field: its border turns `destructive` while it is at fault, and Enter submits the form.
Input {
    id: field

    property bool fault: false
    signal submitted()

    Layout.fillWidth: true
    Keys.onReturnPressed: submitted()
    Keys.onEnterPressed: submitted()

    Binding {
        target: field.background ? field.background.border : null
        property: "color"
        value: field.colors.destructive
        when: field.fault
    }
}
