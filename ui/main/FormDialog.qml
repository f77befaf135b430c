// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// A dialog holding a form, made afresh at each opening, with the form's footer kept in view under it while
// the form scrolls. The form gives `submitText`, `submit()` and `refused()`; a refused submission scrolls
// the first message into view.
Dialog {
    id: dialog

    property alias form: loader.sourceComponent

    // The first message shown inside `item`, in the order the form reads from top to bottom, or null.
    function firstMessage(item) {
        for (let index = 0; index < item.children.length; ++index) {
            const child = item.children[index];
            if (!child.visible)
                continue;
            if (child instanceof FieldMessage)
                return child;
            const inside = firstMessage(child);
            if (inside)
                return inside;
        }
        return null;
    }

    // The window keeps the form while hidden, so a draft outlives closing the window to the tray.
    onIsOpenChanged: {
        if (Window.window && "holdsUnsavedInput" in Window.window)
            Window.window.holdsUnsavedInput = isOpen;
    }

    footer: Component {
        FormFooter {
            Layout.topMargin: 8
            submitText: loader.item ? loader.item.submitText : ""
            onSubmitted: loader.item.submit()
            onCancelled: dialog.close()
        }
    }

    Loader {
        id: loader
        Layout.fillWidth: true
        active: dialog.isOpen
    }

    Connections {
        target: loader.item
        function onRefused() {
            const message = dialog.firstMessage(loader.item);
            if (message)
                dialog.reveal(message);
        }
    }
}
