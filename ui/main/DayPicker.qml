// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// Seven day buttons, Sunday first, sharing the width; each adds its day to the list or takes it away.
RowLayout {
    id: picker

    property var days: []
    signal toggled(int day)

    readonly property var names: ["Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"]

    Layout.fillWidth: true
    spacing: 8

    Repeater {
        model: picker.names

        ChoiceButton {
            id: day
            required property string modelData
            required property int index

            objectName: "day" + modelData
            // Equal shares: the same basis for every day, all growing alike.
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            topPadding: 8
            bottomPadding: 8
            chosen: picker.days.indexOf(index) >= 0
            Accessible.name: modelData
            onClicked: picker.toggled(index)

            contentItem: BodyText {
                text: day.modelData
                size: Theme.textXs
                color: day.contentColor
                font.weight: Theme.weightMedium
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
