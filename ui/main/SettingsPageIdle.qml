// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// "Idle Detection": when the user counts as away and what due breaks do then.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore
    readonly property SettingsProperties settings: settingsStore.settings

    title: "Idle Detection"
    iconName: "activity"
    description: "Handle breaks when you are away from your computer."

    SettingsPageSwitchRow {
        objectName: "idleEnabled"
        label: "Enable Idle Detection"
        description: "Monitor system activity."
        checked: card.settings.idleEnabled
        onToggled: value => card.settings.idleEnabled = value
    }

    SettingsPageDivided {
        id: idleBlock
        objectName: "idleBlock"
        visible: card.settings.idleEnabled

        // A positioner rather than a layout: the blocks' wrapping descriptions take their height from the
        // width each block is given, which a layout would only learn after sizing the row.
        Grid {
            id: grid
            readonly property real columnWidth: columns === 2 ? (idleBlock.width - columnSpacing) / 2
                                                              : idleBlock.width

            Layout.fillWidth: true
            columns: Window.width >= Theme.breakpointSmall ? 2 : 1
            columnSpacing: 24
            rowSpacing: 24

            SettingsPageFieldBlock {
                id: thresholdBlock
                width: grid.columnWidth
                label: "Idle Threshold (Minutes)"
                description: "Time before marking as away."

                SettingsPageNumberField {
                    id: thresholdField
                    objectName: "idleThresholdField"
                    Accessible.name: thresholdBlock.label
                    minimum: 1
                    maximum: 60
                    storedValue: card.settings.idleThresholdMinutes
                    read: text => SettingsPageRules.idleThresholdToStore(text)
                    onStore: value => card.settings.idleThresholdMinutes = value
                }
                FieldMessage {
                    objectName: "idleThresholdMessage"
                    text: thresholdField.message
                }
            }

            SettingsPageFieldBlock {
                id: behaviorBlock
                width: grid.columnWidth
                label: "Behavior After Idle"
                description: "What happens to missed breaks."

                Select {
                    objectName: "idleBehaviorSelect"
                    Accessible.name: behaviorBlock.label
                    Layout.fillWidth: true
                    // The options carry the enum values, which the select holds as text.
                    value: String(card.settings.idleBehavior)
                    options: [
                        { value: IdleBehavior.Postpone, label: "Postpone until I return" },
                        { value: IdleBehavior.Pause, label: "Pause Restova" },
                        { value: IdleBehavior.Continue, label: "Trigger break anyway" }
                    ]
                    onChange: value => card.settings.idleBehavior = Number(value)
                }
            }
        }
    }
}
