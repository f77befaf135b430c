// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// One break schedule on the dashboard: its pictogram, name and description, Edit and Delete, its
// interval line and its on/off switch.
Card {
    id: card

    // The record's fields by name.
    required property var record
    signal toggled()
    signal editRequested()
    signal deleteRequested()

    // Also whether the card's controls take hovering: the pointer reaches them only through the card, and
    // until it is in they stay out of the hover round the window makes at every frame it draws.
    readonly property bool pointed: hover.hovered
    // Edit and Delete show under the pointer, and while the keyboard is on either of them.
    readonly property bool actionsShown: pointed || editButton.activeFocus || deleteButton.activeFocus

    border.color: pointed ? Theme.withAlpha(colors.primary, 0.2) : colors.border
    Behavior on border.color { ColorFade {} }

    HoverHandler {
        id: hover
    }

    CardHeader {
        Layout.bottomMargin: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            Rectangle {
                Layout.rightMargin: 16
                implicitWidth: 36
                implicitHeight: 36
                radius: Theme.radiusMedium
                color: card.colors.secondary

                Icon {
                    anchors.centerIn: parent
                    name: card.record.icon
                    size: 20
                    color: card.colors.secondaryForeground
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                CardTitle {
                    objectName: "breakName"
                    text: card.record.name
                }

                CardDescription {
                    objectName: "breakDescription"
                    text: card.record.description !== "" ? card.record.description : "No description provided."
                    size: Theme.textXs
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }

            Row {
                spacing: 4
                opacity: card.actionsShown ? 1 : 0
                Behavior on opacity {
                    NumberAnimation {
                        duration: Theme.colorDuration
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: Theme.standardCurve
                    }
                }

                IconButton {
                    id: editButton
                    objectName: "editButton"
                    size: IconButton.Size.Small
                    iconName: "pencil"
                    toolTip: "Edit"
                    hoverEnabled: card.pointed
                    onClicked: card.editRequested()
                }

                IconButton {
                    id: deleteButton
                    objectName: "deleteButton"
                    size: IconButton.Size.Small
                    iconName: "trash-2"
                    toolTip: "Delete"
                    hoverEnabled: card.pointed
                    variant: IconButton.Variant.DestructiveGhost
                    onClicked: card.deleteRequested()
                }
            }
        }
    }

    CardContent {
        Layout.topMargin: 16

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 8
            implicitHeight: 1
            color: Theme.withAlpha(card.colors.border, 0.5)
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8

            BodyText {
                objectName: "intervalLine"
                Layout.fillWidth: true
                text: MainRules.intervalLine(card.record.intervalMinutes, card.record.durationSeconds)
                muted: true
                elide: Text.ElideRight
            }

            BodyText {
                objectName: "enabledText"
                text: card.record.enabled ? "On" : "Off"
                size: Theme.textXs
                muted: true
                naturalLineHeight: true
                font.weight: Theme.weightMedium
                font.capitalization: Font.AllUppercase
                font.letterSpacing: Theme.trackingWider * Theme.textXs.size
            }

            Toggle {
                objectName: "enabledToggle"
                pressed: card.record.enabled
                hoverEnabled: card.pointed
                Accessible.name: card.record.name
                onPressedChange: card.toggled()
            }
        }
    }
}
