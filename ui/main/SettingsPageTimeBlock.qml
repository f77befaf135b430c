// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit
import Restova.Main

// A labelled time of day that is stored on Enter or on leaving the field. Text that reads as no time stays on
// screen with a message under it, and the stored time stays in force. The field and its message are named
// after the block ("<objectName>Field", "<objectName>Message").
ColumnLayout {
    id: block

    property alias label: heading.text
    required property string value
    signal stored(string time)

    spacing: 8

    SettingsPageHeading {
        id: heading
    }
    TimeField {
        id: field
        objectName: block.objectName + "Field"
        Accessible.name: heading.text
        value: block.value
        fault: message.text !== ""
        onSettled: time => {
            message.text = time === "" ? MainRules.timeFormatMessage : "";
            if (time !== "")
                block.stored(time);
        }
    }
    FieldMessage {
        id: message
        // Kept in the layout and grown rather than shown: Qt 6.4's layout leaves an item that turns visible where it
        // was made, over the label.
        visible: true
        Layout.preferredHeight: text === "" ? 0 : implicitHeight
        objectName: block.objectName + "Message"
    }
}
