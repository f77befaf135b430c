// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A whole-number field that hands every keystroke's text to its owner, then shows the stored value.
Input {
    id: field

    required property int storedValue
    signal edited(string text)

    Layout.fillWidth: true
    type: "number"
    text: String(storedValue)

    onTextEdited: {
        edited(text);
        text = Qt.binding(() => String(field.storedValue));
    }
}
