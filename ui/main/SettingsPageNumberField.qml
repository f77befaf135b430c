// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A whole-number setting. What is typed stays on screen until Enter or leaving the field; the text is then read
// by `read` and the value handed to `store`, and the field shows the stored value, with the read's message in
// `message` for a moment when the value is not the number typed.
Input {
    id: field

    required property int storedValue
    // text => {value, message}
    required property var read
    // Cleared again after a moment, or as soon as the field is typed in.
    property string message
    signal store(int value)

    readonly property string storedText: String(storedValue)

    function commit() {
        if (text === storedText)
            return;
        const result = read(text);
        store(result.value);
        text = storedText;
        message = result.message;
    }

    Layout.fillWidth: true
    type: "number"
    validator: null

    Component.onCompleted: text = storedText
    onStoredTextChanged: {
        if (!activeFocus)
            text = storedText;
    }
    onTextEdited: message = ""
    onEditingFinished: commit()

    Timer {
        // Long enough to read a short line.
        interval: 4000
        running: field.message !== ""
        onTriggered: field.message = ""
    }
}
