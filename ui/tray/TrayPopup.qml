// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
// Its own module, for the C++ status text; a page does not see its module's C++ types otherwise.
import Restova.Tray

// The popup beside the tray icon: the next break and its distance, the pause choices, the main window and
// quitting. Its panel keeps the same dark colours in both themes; only the muted text follows the theme.
Item {
    id: root

    required property SettingsStore settingsStore
    required property BreakStore breakStore
    required property string windowLabel
    required property string pageAddress

    readonly property StatusStore status: Program.status
    readonly property QtObject nextBreak: nextBreakSource.row
    readonly property color mutedForeground: Theme.colorsFor(Window.window).mutedForeground
    // Every entry leaves the popup once its action has run.
    function runAndHide(action) {
        action();
        Program.hideWindow(root.windowLabel);
    }

    function quit() {
        if (Program.scheduler)
            Program.scheduler.shutdown();
        Program.quitApp();
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        context: Qt.WindowShortcut
        onActivated: Program.hideWindow(root.windowLabel)
    }

    NextBreak {
        id: nextBreakSource
        status: root.status
        onHandedOut: panelContent.active = true
    }

    // Inside a window of the panel's own size only the shadow's edge at the rounded corners shows.
    BoxShadow {
        layers: Theme.shadowExtraLarge
        radius: Theme.radiusExtraLarge
    }

    Rectangle {
        id: panel
        objectName: "trayPanel"
        anchors.fill: parent
        radius: Theme.radiusExtraLarge
        color: Theme.popupPanel
        clip: true

        // Made once the next break's row is handed out, so it is made with the row it shows: Qt 6.4's layouts
        // keep the sizes their items had when a change comes before the first layout.
        Loader {
            id: panelContent
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            active: false

            sourceComponent: ColumnLayout {
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 8
                    spacing: 8

                    Rectangle {
                        implicitWidth: 20
                        implicitHeight: 20
                        radius: 4
                        color: Theme.emerald
                    }

                    PanelText {
                        Layout.fillWidth: true
                        text: "Restova"
                        font.weight: Theme.weightSemibold
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.bottomMargin: 8
                    spacing: 4

                    BodyText {
                        text: "Next Break"
                        font.pixelSize: 10
                        font.weight: Theme.weightBold
                        font.capitalization: Font.AllUppercase
                        font.letterSpacing: Theme.trackingWider * 10
                        lineHeight: 10 * Theme.baseLineHeight
                        color: root.mutedForeground
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Icon {
                            objectName: "nextBreakIcon"
                            visible: root.nextBreak !== null
                            name: root.nextBreak ? root.nextBreak.icon : ""
                            size: 20
                            color: Theme.blue
                        }

                        PanelText {
                            objectName: "nextBreakEmoji"
                            visible: root.nextBreak === null
                            text: "💧"
                            font.family: Theme.emojiFontFamily
                            color: Theme.blue
                        }

                        PanelText {
                            objectName: "nextBreakName"
                            Layout.minimumWidth: 0
                            Layout.preferredWidth: implicitWidth
                            Layout.fillWidth: false
                            text: root.nextBreak ? root.nextBreak.name : "Status"
                            font.weight: Theme.weightMedium
                            elide: Text.ElideRight
                        }

                        PanelText {
                            objectName: "statusText"
                            Layout.fillWidth: true
                            Layout.minimumWidth: implicitWidth
                            horizontalAlignment: Text.AlignRight
                            text: TrayStatusText.of(root.status.isPaused, root.nextBreak, root.status.remainingSeconds)
                            color: root.mutedForeground
                        }
                    }
                }

                Divider {}

                EntryGroup {
                    TrayEntry {
                        objectName: "pause1800"
                        visible: !root.status.isPaused
                        text: "Pause for 30 minutes"
                        onClicked: root.runAndHide(() => root.status.pauseScheduler(1800))
                    }
                    TrayEntry {
                        objectName: "pause3600"
                        visible: !root.status.isPaused
                        text: "Pause for 1 hour"
                        onClicked: root.runAndHide(() => root.status.pauseScheduler(3600))
                    }
                    TrayEntry {
                        objectName: "pause43200"
                        visible: !root.status.isPaused
                        text: "Pause for today"
                        onClicked: root.runAndHide(() => root.status.pauseScheduler(43200))
                    }
                    TrayEntry {
                        objectName: "postponeNextBreak"
                        // Never while paused: the status allows no postpone then.
                        visible: root.status.postponeAllowed
                        text: "Postpone next break 5 minutes"
                        onClicked: root.runAndHide(() => {
                            if (Program.scheduler)
                                Program.scheduler.postponeNextBreak();
                        })
                    }
                    TrayEntry {
                        objectName: "resumeSchedule"
                        visible: root.status.isPaused
                        text: "Resume Schedule"
                        onClicked: root.runAndHide(() => root.status.resumeScheduler())
                    }
                }

                Divider {}

                EntryGroup {
                    TrayEntry {
                        objectName: "settingsEntry"
                        text: "Settings"
                        onClicked: root.runAndHide(() => {
                            Program.showWindow("main");
                            Program.focusWindow("main");
                        })
                    }
                    TrayEntry {
                        objectName: "quitEntry"
                        danger: true
                        text: "Quit"
                        onClicked: root.runAndHide(root.quit)
                    }
                }
            }
        }
    }

    // Laid over the content, as a border drawn on the panel's own fill.
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusExtraLarge
        color: "transparent"
        border.width: 1
        border.color: Theme.withAlpha(Theme.white, 0.1)
    }

    component PanelText: BodyText {
        verticalAlignment: Text.AlignVCenter
        color: Theme.white
    }

    component Divider: Item {
        Layout.fillWidth: true
        implicitHeight: 9

        Rectangle {
            x: 8
            y: 4
            width: parent.width - 16
            height: 1
            color: Theme.withAlpha(Theme.white, 0.05)
        }
    }

    component EntryGroup: ColumnLayout {
        Layout.fillWidth: true
        Layout.margins: 8
        spacing: 2
    }
}
