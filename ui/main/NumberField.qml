// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// A whole-number field. Any text is taken and read at once as its leading whole number, so "12.7" holds 12 and a
// field without a number holds 0; what was typed stays on screen until the field is left or Enter is pressed,
// and the field then shows the number it holds. Up and Down step within `minimum`.
FormInput {
    id: field

    // A number, or undefined for an empty field.
    property var value
    signal valueEdited(int value)

    function showValue() {
        text = value === undefined ? "" : String(value);
    }

    type: "number"
    validator: null

    Component.onCompleted: showValue()
    onValueChanged: {
        if (!activeFocus)
            showValue();
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            showValue();
    }
    onSubmitted: showValue()
    onTextEdited: valueEdited(MainRules.formNumber(text))
}
