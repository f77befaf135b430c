// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// What every button of the kit's making shares: Tab reaches it, and Enter presses it as Space does.
T.AbstractButton {
    id: control

    function pressByKey(event) {
        event.accepted = true;
        if (!event.isAutoRepeat)
            control.clicked();
    }

    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: event => pressByKey(event)
    Keys.onEnterPressed: event => pressByKey(event)
}
