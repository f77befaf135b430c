// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// A time of day, HH:MM on the 24-hour clock. The colon stands in the field and digits are typed over the
// others; a time is taken once it is complete and in range, and an unfinished or impossible one gives way
// to the last time taken when the field loses focus.
FormInput {
    id: field

    property string value
    signal valueEdited(string value)

    text: value
    placeholderText: "HH:MM"
    inputMask: "99:99"

    onTextEdited: {
        if (MainRules.isTimeOfDay(text))
            valueEdited(text);
    }
    onActiveFocusChanged: {
        if (!activeFocus && !MainRules.isTimeOfDay(text))
            text = Qt.binding(() => field.value);
    }
}
