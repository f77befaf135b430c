// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml
import QtQml.Models
import Restova

// The next break as a row of the break list, read by its roles; null while there is none. The row is handed
// out only once the page holding this is made: Qt 6.4's layouts miss a row that appears while their items
// are still being made, and keep the places and sizes those items had then.
Instantiator {
    id: source

    required property StatusStore status
    readonly property QtObject row: pageMade && count > 0 ? objectAt(0) : null

    // True from the moment the row is handed out.
    property bool pageMade: false

    // After the row is handed out, for views that make their items only then.
    signal handedOut()

    Component.onCompleted: Qt.callLater(() => {
        source.pageMade = true;
        source.handedOut();
    })

    model: BreakListModel {
        nextBreakOf: source.status
    }
    delegate: QtObject {
        required property string name
        required property string icon
    }
}
