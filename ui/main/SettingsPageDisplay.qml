// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// "Display": which monitors get a break window.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore
    readonly property SettingsProperties settings: settingsStore.settings
    // The monitors listed for this opening of the page.
    required property var monitors

    title: "Display"
    iconName: "monitor"
    description: "Multi-monitor configuration."
    rowSpacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        spacing: 8

        SettingsPageHeading {
            id: targetHeading
            text: "Target Display"
        }
        Select {
            objectName: "displayTargetSelect"
            Accessible.name: targetHeading.text
            Layout.fillWidth: true
            // The options carry the enum values, which the select holds as text.
            value: String(card.settings.displayTarget)
            options: [
                { value: DisplayTarget.Primary, label: "Primary Display" },
                { value: DisplayTarget.All, label: "All Displays" },
                { value: DisplayTarget.Selected, label: "Selected Display" }
            ]
            onChange: value => card.settings.displayTarget = Number(value)
        }
    }

    // Built each time "Selected Display" is chosen, so it enters anew.
    Loader {
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        active: card.settings.displayTarget === DisplayTarget.Selected
        visible: active

        sourceComponent: SettingsPageDivided {
            id: monitorBlock
            objectName: "monitorBlock"
            spacing: 8

            Entrance {
                target: monitorBlock
            }

            SettingsPageHeading {
                id: monitorHeading
                text: "Choose Monitor"
            }
            Select {
                objectName: "monitorSelect"
                Accessible.name: monitorHeading.text
                Layout.fillWidth: true
                value: card.settings.selectedMonitorName
                options: SettingsPageRules.monitorOptions(card.monitors)
                onChange: value => card.settings.selectedMonitorName = value
            }
        }
    }
}
