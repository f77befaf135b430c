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

    BodyText {
        Layout.fillWidth: true
        visible: field.hint !== ""
        text: field.hint
        muted: true
        naturalLineHeight: true
        font.pixelSize: 10
        wrapMode: Text.Wrap
    }
}
