// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// One card of the settings page: a pictogram and title, a description, then the rows.
Card {
    id: card

    property string title
    // Empty for a card without a pictogram.
    property string iconName
    property string description
    default property alias rows: body.data
    property alias rowSpacing: body.spacing

    Layout.fillWidth: true

    content: [
        CardHeader {
            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Icon {
                    visible: card.iconName !== ""
                    name: card.iconName
                    size: 20
                    color: card.colors.primary
                }
                CardTitle {
                    text: card.title
                }
            }
            CardDescription {
                text: card.description
            }
        },
        CardContent {
            id: body
            spacing: 24
        }
    ]
}
