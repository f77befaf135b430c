// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// "General": start-up, the tray icon and the sound cues.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore
    readonly property SettingsProperties settings: settingsStore.settings
    // Asked once per opening of the page: Qt tells of no tray coming or going.
    readonly property bool trayAvailable: Program.isTrayAvailable()

    title: "General"
    iconName: "settings"
    description: "Application startup and behavior."

    SettingsPageSwitchRow {
        objectName: "launchAtStartup"
        label: "Launch at Startup"
        description: "Automatically start Restova when you log in."
        checked: card.settings.launchAtStartup
        onToggled: value => card.settings.launchAtStartup = value
    }

    SettingsPageSwitchRow {
        objectName: "startMinimized"
        label: "Start Minimized"
        description: "Launch directly to the system tray."
        note: SettingsPageRules.startMinimizedNote(card.settings.startMinimized, card.settings.showSystemTrayIcon,
                                                   card.trayAvailable)
        checked: card.settings.startMinimized
        onToggled: value => card.settings.startMinimized = value
    }

    SettingsPageSwitchRow {
        objectName: "showSystemTrayIcon"
        label: "Show System Tray Icon"
        description: "Keep Restova running in the background."
        checked: card.settings.showSystemTrayIcon
        onToggled: value => card.settings.showSystemTrayIcon = value
    }

    SettingsPageDivided {
        spacing: 16

        SettingsPageSwitchRow {
            objectName: "soundEnabled"
            label: "Sound Effects"
            description: "Play sounds when a break starts or ends."
            checked: card.settings.soundEnabled
            onToggled: value => card.settings.soundEnabled = value
        }

        // Built each time sound is switched on, so it enters anew.
        Loader {
            Layout.fillWidth: true
            Layout.maximumWidth: 384
            active: card.settings.soundEnabled
            visible: active

            sourceComponent: ColumnLayout {
                id: soundBlock
                objectName: "soundBlock"
                spacing: 16

                Entrance {
                    target: soundBlock
                    zoom: true
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Label {
                        id: soundTypeLabel
                        text: "Sound Type"
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Select {
                            objectName: "soundTypeSelect"
                            Accessible.name: soundTypeLabel.text
                            Layout.fillWidth: true
                            // The options carry the enum values, which the select holds as text.
                            value: String(card.settings.soundType)
                            options: [
                                { value: SoundType.Chime, label: "Premium Chime (Default)" },
                                { value: SoundType.Digital, label: "Digital Alert" },
                                { value: SoundType.System, label: "System Notification" }
                            ]
                            onChange: value => card.settings.soundType = Number(value)
                        }
                        Button {
                            objectName: "previewSoundButton"
                            variant: Button.Variant.Outline
                            size: Button.Size.Icon
                            iconName: "play"
                            toolTip: "Preview Sound"
                            onClicked: {
                                if (Program.audio)
                                    Program.audio.playSound();
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    RowLayout {
                        spacing: 8

                        Icon {
                            name: "volume-2"
                            size: 16
                            color: card.colors.mutedForeground
                        }
                        Label {
                            objectName: "volumeLabel"
                            text: "Volume (" + card.settings.soundVolume + "%)"
                        }
                    }
                    Slider {
                        objectName: "volumeSlider"
                        // Its label carries the value, which the slider reports itself.
                        Accessible.name: "Volume"
                        Layout.fillWidth: true
                        from: 0
                        to: 100
                        stepSize: 1
                        value: card.settings.soundVolume
                        onMoved: card.settings.soundVolume = Math.round(value)
                    }
                }
            }
        }
    }
}
