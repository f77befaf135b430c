// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// "Break Behavior": how the break screen looks, when a break may be skipped, and whether breaks are kept in the
// history. Turning the history off stops it at once and asks whether to delete what it holds.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore
    readonly property SettingsProperties settings: settingsStore.settings
    property bool askingToDeleteHistory: false

    title: "Break Behavior"
    iconName: "maximize"
    description: "Customize how breaks appear and interact."

    SettingsPageSwitchRow {
        objectName: "fullscreenBreakMode"
        label: "Fullscreen Break Mode"
        description: "Breaks will cover your entire screen."
        checked: card.settings.fullscreenBreakMode
        onToggled: value => card.settings.fullscreenBreakMode = value
    }

    SettingsPageSwitchRow {
        objectName: "reducedMotion"
        label: "Reduced Motion"
        description: "Disable unnecessary animations."
        checked: card.settings.reducedMotion
        onToggled: value => card.settings.reducedMotion = value
    }

    SettingsPageSwitchRow {
        objectName: "keepBreakHistory"
        label: "Keep a break history"
        description: "Record breaks taken, skipped and postponed for the Statistics page. Stays on this computer."
        checked: card.settings.keepBreakHistory
        onToggled: value => {
            card.settings.keepBreakHistory = value;
            card.askingToDeleteHistory = !value;
        }
    }

    SettingsPageDivided {
        Layout.maximumWidth: 320

        SettingsPageFieldBlock {
            id: skipLockBlock
            label: "Default Skip Lock (Seconds)"
            description: "Wait time before a break can be skipped."

            SettingsPageNumberField {
                id: skipLockField
                objectName: "skipLockField"
                Accessible.name: skipLockBlock.label
                minimum: 0
                storedValue: card.settings.defaultSkipLockDuration
                read: text => SettingsPageRules.skipLockToStore(text)
                onStore: value => card.settings.defaultSkipLockDuration = value
            }
            FieldMessage {
                objectName: "skipLockMessage"
                text: skipLockField.message
            }
        }
    }

    HistoryDeletion {
        id: deletion
        history: Program.history
    }

    // Out of the card's rows: its panel opens over the window.
    Dialog {
        objectName: "deleteHistoryDialog"
        visible: false
        isOpen: card.askingToDeleteHistory
        title: "Delete the break history?"
        description: "Breaks are no longer recorded. Those recorded so far can be deleted from this computer, "
                     + "or kept for the Statistics page."
        onClose: card.askingToDeleteHistory = false

        Row {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 16
            spacing: 8

            Button {
                objectName: "keepHistoryButton"
                variant: Button.Variant.Outline
                text: "Keep it"
                onClicked: card.askingToDeleteHistory = false
            }

            Button {
                objectName: "deleteHistoryButton"
                variant: Button.Variant.Destructive
                text: "Delete history"
                onClicked: {
                    deletion.deleteHistory();
                    card.askingToDeleteHistory = false;
                }
            }
        }
    }
}
