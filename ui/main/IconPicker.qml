// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// The eight break pictograms to choose from; a name outside them leaves none marked.
Flow {
    id: picker

    property string value
    signal chosen(string name)

    Layout.fillWidth: true
    spacing: 8

    Repeater {
        model: MainRules.breakIcons

        ChoiceButton {
            id: choice
            required property string modelData

            objectName: "icon" + modelData
            padding: 12
            chosen: picker.value === modelData
            Accessible.name: modelData
            onClicked: picker.chosen(modelData)

            contentItem: Icon {
                name: choice.modelData
                size: 20
                color: choice.contentColor
            }
        }
    }
}
