// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// The statistics: today's figures, the last 7 and 30 days, the schedules of the last 30 days, and the export of
// the whole history. It asks the history when it is built and whenever the history changes.
Item {
    id: page

    required property SettingsStore settingsStore
    required property BreakStore breakStore

    readonly property bool wide: Window.width >= Theme.breakpointMedium
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    readonly property int cardColumns: width >= 560 ? 3 : width >= 300 ? 2 : 1
    // The charts' and their legends' colours.
    readonly property color takenColor: Theme.emerald
    readonly property color skippedColor: colors.dark ? Theme.withAlpha(Theme.lightRed, 0.75)
                                                      : Theme.withAlpha(Theme.red, 0.55)

    implicitHeight: sections.implicitHeight + 32

    StatisticsModel {
        id: statistics
        objectName: "statisticsModel"
        program: Program
    }

    HistoryExport {
        id: exporter
        objectName: "historyExport"
        program: Program
        onFileDialogNeeded: (folder, file) => {
            dialogLoader.active = true;
            const dialog = dialogLoader.item;
            dialog.title = exporter.title;
            dialog.currentFolder = folder;
            dialog.selectedFile = file;
            dialog.open();
        }
    }

    // Qt's own file dialog is made only on a desktop without a chooser, when it is first needed.
    Loader {
        id: dialogLoader
        active: false
        source: "StatisticsExportDialog.qml"
    }

    // Unloaded once answered, so nothing of Qt's dialog stays in memory after an export.
    Connections {
        target: dialogLoader.item
        function onAccepted() {
            const file = dialogLoader.item.selectedFile;
            dialogLoader.active = false;
            exporter.exportTo(file);
        }
        function onRejected() {
            dialogLoader.active = false;
            exporter.exportTo("");
        }
    }

    ColumnLayout {
        id: sections
        width: parent.width
        spacing: 40

        GridLayout {
            objectName: "statisticsHeader"
            Layout.fillWidth: true
            columns: page.wide ? 2 : 1
            rowSpacing: 16
            columnSpacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignBottom
                spacing: 4

                Heading {
                    Layout.fillWidth: true
                    level: 2
                    text: "Statistics"
                }

                BodyText {
                    Layout.fillWidth: true
                    text: "How your breaks went today and over the last weeks."
                    size: Theme.textBase
                    muted: true
                    wrapMode: Text.Wrap
                }
            }

            ColumnLayout {
                Layout.alignment: page.wide ? Qt.AlignRight | Qt.AlignBottom : Qt.AlignLeft | Qt.AlignBottom
                spacing: 8

                Button {
                    objectName: "exportButton"
                    Layout.alignment: page.wide ? Qt.AlignRight : Qt.AlignLeft
                    variant: Button.Variant.Outline
                    text: "Export CSV"
                    enabled: !exporter.busy
                    onClicked: exporter.start()
                }

                BodyText {
                    objectName: "exportResult"
                    Layout.alignment: page.wide ? Qt.AlignRight : Qt.AlignLeft
                    Layout.maximumWidth: page.width
                    visible: text !== ""
                    text: exporter.resultText
                    size: Theme.textXs
                    color: exporter.failed ? (page.colors.dark ? Theme.lightRed : Theme.red) : page.colors.mutedForeground
                    elide: Text.ElideMiddle
                    Accessible.role: Accessible.AlertMessage
                }
            }
        }

        BodyText {
            id: loadingText
            objectName: "loadingStatistics"
            visible: !statistics.loaded
            text: "Loading statistics..."
            muted: true

            Pulse {
                target: loadingText
                running: loadingText.visible
            }
        }

        ColumnLayout {
            objectName: "todaySection"
            visible: statistics.loaded
            Layout.fillWidth: true
            spacing: 16

            SectionHeading {
                title: "Today"
                description: statistics.anythingToday ? "Your breaks since midnight."
                                                      : "No breaks yet today. Your first break will show up here."
                descriptionName: "todayNote"
            }

            GridLayout {
                Layout.fillWidth: true
                columns: page.cardColumns
                rowSpacing: 16
                columnSpacing: 16

                TodayCard {
                    objectName: "takenCard"
                    title: "Breaks taken"
                    iconName: "check"
                    value: statistics.takenText
                }
                TodayCard {
                    objectName: "skippedCard"
                    title: "Skipped"
                    iconName: "x"
                    value: statistics.skippedText
                }
                TodayCard {
                    objectName: "postponedCard"
                    title: "Postponed"
                    iconName: "clock"
                    value: statistics.postponedText
                }
                TodayCard {
                    objectName: "minutesCard"
                    title: "Minutes of break"
                    iconName: "hourglass"
                    value: statistics.minutesText
                }
                TodayCard {
                    objectName: "dueShareCard"
                    title: "Due breaks taken"
                    iconName: "activity"
                    value: statistics.dueShareText
                    note: "Of the scheduled breaks due"
                }
                TodayCard {
                    objectName: "streakCard"
                    title: "Streak"
                    iconName: "zap"
                    value: statistics.streakText
                    note: "Days with every due break taken"
                }
            }
        }

        GridLayout {
            visible: statistics.loaded
            Layout.fillWidth: true
            columns: page.wide ? 2 : 1
            rowSpacing: 16
            columnSpacing: 16

            ChartCard {
                objectName: "weekChart"
                Layout.preferredWidth: 2
                title: "Last 7 days"
                barName: "weekBar"
                labelStep: 1
                days: statistics.week
                peak: statistics.weekPeak
                showsTotals: true
                emptyNote: "Nothing in the last 7 days yet. Each day's breaks will stack up here."
            }

            ChartCard {
                objectName: "monthChart"
                Layout.preferredWidth: 3
                title: "Last 30 days"
                barName: "monthBar"
                labelStep: 7
                days: statistics.month
                peak: statistics.monthPeak
                widestBar: 14
                emptyNote: "Nothing in the last 30 days yet. Your month will take shape here."
            }
        }

        Card {
            objectName: "schedulesCard"
            visible: statistics.loaded
            Layout.fillWidth: true

            CardHeader {
                CardTitle {
                    text: "By schedule"
                }
                CardDescription {
                    text: "The last 30 days of each break schedule, and how long a break was up, on average, "
                          + "before you skipped it."
                }
            }

            CardContent {
                StatisticsScheduleTable {
                    objectName: "scheduleTable"
                    Layout.fillWidth: true
                    visible: statistics.schedules.length > 0
                    schedules: statistics.schedules
                }

                BodyText {
                    objectName: "schedulesEmpty"
                    Layout.fillWidth: true
                    visible: statistics.schedules.length === 0
                    text: "No break taken or skipped in the last 30 days. Each schedule gets a row here after its "
                          + "first break."
                    muted: true
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    component SectionHeading: ColumnLayout {
        required property string title
        required property string description
        property string descriptionName: ""

        Layout.fillWidth: true
        spacing: 0

        Heading {
            Layout.fillWidth: true
            level: 3
            text: parent.title
            font.weight: Theme.weightMedium
        }

        BodyText {
            objectName: parent.descriptionName
            Layout.fillWidth: true
            text: parent.description
            muted: true
            wrapMode: Text.Wrap
        }
    }

    component TodayCard: StatisticsCard {
        // Equal shares of the row.
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.fillHeight: true
    }

    // A chart under its title and legend.
    component ChartCard: Card {
        id: chartCard

        required property string title
        required property string barName
        required property var days
        required property int peak
        required property string emptyNote
        required property int labelStep
        property real widestBar: 40
        property bool showsTotals: false

        Layout.fillWidth: true
        Layout.fillHeight: true

        CardHeader {
            // The legend beside the title, or under it on a narrow card.
            GridLayout {
                Layout.fillWidth: true
                columns: chartCard.width >= 300 ? 2 : 1
                rowSpacing: 8
                columnSpacing: 12

                CardTitle {
                    Layout.fillWidth: true
                    text: chartCard.title
                }

                Row {
                    spacing: 12

                    Legend {
                        color: page.takenColor
                        text: "Taken"
                    }
                    Legend {
                        color: page.skippedColor
                        text: "Skipped"
                    }
                }
            }
        }

        CardContent {
            StatisticsChart {
                Layout.fillWidth: true
                barName: chartCard.barName
                days: chartCard.days
                peak: chartCard.peak
                emptyNote: chartCard.emptyNote
                labelStep: chartCard.labelStep
                widestBar: chartCard.widestBar
                showsTotals: chartCard.showsTotals
                takenColor: page.takenColor
                skippedColor: page.skippedColor
            }
        }
    }

    component Legend: Row {
        required property color color
        required property string text

        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 2
            color: parent.color
        }

        BodyText {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.text
            size: Theme.textXs
            muted: true
            naturalLineHeight: true
        }
    }
}
