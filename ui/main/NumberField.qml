// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// A whole-number field. Any text is taken and read as its leading whole number at once, so a fraction or a
// stray character is cut off and a field without a number shows 0. Up and Down step within `minimum`.
FormInput {
    id: field

    // A number, or undefined for an empty field.
    property var value
    signal valueEdited(int value)

    type: "number"
    validator: null
    text: value === undefined ? "" : String(value)

    onTextEdited: {
        const read = MainRules.formNumber(text);
        if (text !== String(read))
            text = String(read);
        valueEdited(read);
    }
}
