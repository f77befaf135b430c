// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit

// "Appearance": light, dark, or as the system prefers.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore

    title: "Appearance"
    description: "Customize the look and feel of the application."

    RowLayout {
        Layout.fillWidth: true
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            SettingsPageHeading {
                text: "Theme Selection"
            }
            CardDescription {
                text: "Choose between light and dark modes."
            }
        }

        Row {
            spacing: 8

            Repeater {
                model: [
                    { theme: ThemeChoice.Light, name: "light", label: "Light", icon: "sun" },
                    { theme: ThemeChoice.Dark, name: "dark", label: "Dark", icon: "moon" },
                    { theme: ThemeChoice.System, name: "system", label: "System", icon: "monitor" }
                ]

                Button {
                    required property var modelData

                    objectName: modelData.name + "ThemeButton"
                    size: Button.Size.Small
                    variant: card.settingsStore.theme === modelData.theme ? Button.Variant.Primary : Button.Variant.Outline
                    iconName: modelData.icon
                    text: modelData.label
                    onClicked: card.settingsStore.setTheme(modelData.theme)
                }
            }
        }
    }
}
