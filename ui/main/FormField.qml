// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A labelled control of a form, with its message (when at fault) and an optional hint under it.
ColumnLayout {
    id: field

    property alias label: label.text
    property alias message: message.text
    property string hint: ""
    // The control, placed between the label and the message.
    default property alias control: holder.data

    Layout.fillWidth: true
    spacing: 8

    Label {
        id: label
        Layout.fillWidth: true
    }

    ColumnLayout {
        id: holder
        Layout.fillWidth: true
        spacing: 0
    }

    FieldMessage {
        id: message
        objectName: field.objectName + "Message"
    }

    Text {
        Layout.fillWidth: true
        visible: field.hint !== ""
        text: field.hint
        color: Theme.colorsFor(Window.window).mutedForeground
        font.family: Theme.fontFamily
        font.pixelSize: 10
        wrapMode: Text.Wrap
    }
}
