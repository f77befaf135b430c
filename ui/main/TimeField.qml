// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// A time of day, HH:MM on the 24-hour clock. What is typed stays as typed while the field is typed in; on
// leaving it or on Enter, text that reads as a time ("7", "730", "7:30") is written out HH:MM, and any other is
// left on screen for the owner to refuse.
FormInput {
    id: field

    // The time it holds, shown whenever the field is not being typed in.
    property string value
    // On leaving or Enter: the time read from the text, or "" when it reads as none.
    signal settled(string time)

    function settle() {
        const time = MainRules.timeOfDay(text);
        if (time !== "")
            text = time;
        settled(time);
    }

    placeholderText: "HH:MM"

    Component.onCompleted: text = value
    onValueChanged: {
        if (!activeFocus)
            text = value;
    }
    onActiveFocusChanged: {
        if (!activeFocus)
            settle();
    }
    onSubmitted: settle()
}
