// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// The settings page. Every switch and choice stores its change at once, a typed field on Enter or on leaving it;
// the page keeps no copy of the settings.
// It is built afresh at each opening, which lists the monitors once.
Item {
    id: page

    required property SettingsStore settingsStore
    required property BreakStore breakStore
    // This opening's monitors, as the desktop listed them.
    property var monitors: []

    implicitWidth: 768
    implicitHeight: column.implicitHeight + 48

    Component.onCompleted: {
        monitors = Program.monitors();
        SettingsPageRules.adoptFirstMonitor(settingsStore, monitors);
    }

    Entrance {
        target: page
        duration: 500
    }

    ColumnLayout {
        id: column
        width: Math.min(768, page.width)
        spacing: 32

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            Heading {
                Layout.fillWidth: true
                level: 2
                text: "Settings"
            }
            BodyText {
                Layout.fillWidth: true
                text: "Manage your Restova preferences."
                size: Theme.textBase
                muted: true
                wrapMode: Text.Wrap
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 24

            SettingsPageGeneral {
                settingsStore: page.settingsStore
            }
            SettingsPageBreakBehavior {
                settingsStore: page.settingsStore
            }
            SettingsPageBreakTiming {
                settingsStore: page.settingsStore
            }
            SettingsPageWorkingHours {
                settingsStore: page.settingsStore
            }
            SettingsPageIdle {
                settingsStore: page.settingsStore
            }
            SettingsPageDisplay {
                settingsStore: page.settingsStore
                monitors: page.monitors
            }
            SettingsPageAppearance {
                settingsStore: page.settingsStore
            }
        }

        SettingsPageFooter {
            Layout.topMargin: 32
        }
    }
}
