// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// "Cancel" and the submit button, right-aligned under a line.
Item {
    id: footer

    property alias submitText: submitButton.text
    signal submitted()
    signal cancelled()

    Layout.fillWidth: true
    implicitHeight: 17 + buttons.implicitHeight

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.colorsFor(Window.window).border
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 8

        Button {
            objectName: "cancelButton"
            variant: Button.Variant.Ghost
            text: "Cancel"
            onClicked: footer.cancelled()
        }

        Button {
            id: submitButton
            objectName: "submitButton"
            variant: Button.Variant.Primary
            onClicked: footer.submitted()
        }
    }
}
