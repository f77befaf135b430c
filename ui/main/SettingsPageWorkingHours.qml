// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// "Working Hours": the days, the hours and the zone in which breaks may fall due.
SettingsPageCard {
    id: card

    required property SettingsStore settingsStore
    readonly property SettingsProperties settings: settingsStore.settings
    // Each change stores the whole working hours with that one field replaced.
    readonly property WorkingHoursProperties hours: settings.workingHours

    title: "Working Hours"
    iconName: "clock"
    description: "Restova will pause scheduled breaks outside of these hours."

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 12

        SettingsPageHeading {
            text: "Active Days"
        }
        Row {
            spacing: 8

            Repeater {
                model: [
                    { letter: "S", name: "Sunday" },
                    { letter: "M", name: "Monday" },
                    { letter: "T", name: "Tuesday" },
                    { letter: "W", name: "Wednesday" },
                    { letter: "T", name: "Thursday" },
                    { letter: "F", name: "Friday" },
                    { letter: "S", name: "Saturday" }
                ]

                SettingsPageDay {
                    required property var modelData
                    required property int index

                    objectName: "day" + index
                    text: modelData.letter
                    Accessible.name: modelData.name
                    active: card.hours.activeDays.indexOf(index) >= 0
                    onClicked: card.hours.activeDays = MainRules.toggledDay(card.hours.activeDays, index)
                }
            }
        }
    }

    RowLayout {
        id: hoursRow
        // Two equal columns; the half is given outright, since wrapping labels would size unequal ones.
        readonly property real columnWidth: (width - spacing) / 2

        Layout.fillWidth: true
        Layout.maximumWidth: 448
        spacing: 16

        SettingsPageTimeBlock {
            objectName: "startTime"
            Layout.preferredWidth: hoursRow.columnWidth
            // Each field's message under it; the other column keeps to the top.
            Layout.alignment: Qt.AlignTop
            label: "Start Time"
            value: card.hours.startTime
            onStored: time => card.hours.startTime = time
        }

        SettingsPageTimeBlock {
            objectName: "endTime"
            Layout.preferredWidth: hoursRow.columnWidth
            Layout.alignment: Qt.AlignTop
            label: "End Time"
            value: card.hours.endTime
            onStored: time => card.hours.endTime = time
        }
    }

    SettingsPageFieldBlock {
        id: timeZoneBlock
        Layout.maximumWidth: 448
        Layout.topMargin: 8
        label: "Time Zone"
        description: "Select the time zone for your working hours."

        Select {
            objectName: "timeZoneSelect"
            Accessible.name: timeZoneBlock.label
            Layout.fillWidth: true
            value: SettingsPageRules.shownTimeZone(card.hours.timezone)
            options: SettingsPageRules.timeZones.map(zone => ({ value: zone, label: zone }))
            onChange: value => card.hours.timezone = value
        }
    }
}
