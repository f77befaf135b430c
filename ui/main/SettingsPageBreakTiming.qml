// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// "Break Timing": breaks that wait for the right moment, may be put off, and count time away.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore
    readonly property SettingsProperties settings: settingsStore.settings

    title: "Break Timing"
    iconName: "hourglass"
    description: "Let breaks fit the moment you are in."

    SettingsPageSwitchRow {
        objectName: "timeAwayCountsAsBreak"
        label: "Time away counts as a break"
        description: "Being idle, locked or asleep for as long as a break takes counts as that break."
        checked: card.settings.timeAwayCountsAsBreak
        onToggled: value => card.settings.timeAwayCountsAsBreak = value
    }

    SettingsPageSwitchRow {
        objectName: "holdDuringFullscreenAndCalls"
        label: "Hold breaks during fullscreen apps and calls"
        description: "A due break waits while a presentation, a film or a call is running."
        checked: card.settings.holdDuringFullscreenAndCalls
        onToggled: value => card.settings.holdDuringFullscreenAndCalls = value
    }

    SettingsPageDivided {
        id: numbers

        // A positioner rather than a layout, as on the idle card: the wrapping descriptions take their height from
        // the width each block is given.
        Grid {
            id: grid
            readonly property real columnWidth: columns === 2 ? (numbers.width - columnSpacing) / 2 : numbers.width

            Layout.fillWidth: true
            columns: Window.width >= Theme.breakpointSmall ? 2 : 1
            columnSpacing: 24
            rowSpacing: 24

            SettingsPageFieldBlock {
                id: postponeBlock
                width: grid.columnWidth
                label: "Postpone limit"
                description: "Five-minute postpones allowed in a row."

                SettingsPageNumberField {
                    id: postponeField
                    objectName: "postponeLimitField"
                    Accessible.name: postponeBlock.label
                    minimum: 0
                    maximum: 5
                    storedValue: card.settings.postponeLimit
                    read: text => SettingsPageRules.postponeLimitToStore(text)
                    onStore: value => card.settings.postponeLimit = value
                }
                FieldMessage {
                    objectName: "postponeLimitMessage"
                    text: postponeField.message
                }
            }

            SettingsPageFieldBlock {
                id: holdBlock
                width: grid.columnWidth
                visible: card.settings.holdDuringFullscreenAndCalls
                label: "Longest hold"
                description: "Minutes a held break waits before it comes anyway."

                SettingsPageNumberField {
                    id: holdField
                    objectName: "longestHoldField"
                    Accessible.name: holdBlock.label
                    minimum: 15
                    maximum: 240
                    storedValue: card.settings.longestHoldMinutes
                    read: text => SettingsPageRules.longestHoldToStore(text)
                    onStore: value => card.settings.longestHoldMinutes = value
                }
                FieldMessage {
                    objectName: "longestHoldMessage"
                    text: holdField.message
                }
            }
        }
    }
}
