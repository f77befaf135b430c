// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// One of today's figures: what it counts, its pictogram and the figure, with a line on what it means.
Card {
    id: card

    required property string title
    required property string iconName
    required property string value
    property string note: ""

    Accessible.role: Accessible.StaticText
    Accessible.name: title + ": " + value

    CardContent {
        Layout.topMargin: 20
        Layout.margins: 20
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            BodyText {
                Layout.fillWidth: true
                text: card.title
                color: card.colors.cardForeground
                font.weight: Theme.weightMedium
                elide: Text.ElideRight
            }

            Icon {
                name: card.iconName
                size: 16
                color: card.colors.mutedForeground
            }
        }

        Heading {
            objectName: "value"
            Layout.fillWidth: true
            level: 2
            text: card.value
            color: card.colors.cardForeground
            elide: Text.ElideRight
        }

        BodyText {
            Layout.fillWidth: true
            visible: card.note !== ""
            text: card.note
            size: Theme.textXs
            muted: true
            wrapMode: Text.Wrap
        }
    }
}
