// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// "Break Behavior": how the break screen looks and when a break may be skipped.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore
    readonly property SettingsProperties settings: settingsStore.settings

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
}
