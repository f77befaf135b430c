// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// The dashboard: greeting and actions, the countdown to the next break, the break schedules, and the
// dialogs that add, edit, delete and start breaks. It keeps no copy of the records or the live status.
Item {
    id: page

    required property SettingsStore settingsStore
    required property BreakStore breakStore

    readonly property bool wide: Window.width >= Theme.breakpointMedium
    readonly property StatusStore status: Program.status

    // The open dialogs: the record being edited or marked for deletion, as it was when its button was pressed.
    property bool addOpen: false
    property bool quickOpen: false
    property var editing: null
    property var deleting: null

    implicitHeight: sections.implicitHeight + 32

    StatusTextsModel {
        id: liveTexts
        program: Program
        settingsStore: page.settingsStore
    }

    BreakListModel {
        id: breakList
        breakStore: page.breakStore
    }

    ColumnLayout {
        id: sections
        width: parent.width
        spacing: 40

        GridLayout {
            id: header
            objectName: "dashboardHeader"
            Layout.fillWidth: true
            columns: page.wide ? 2 : 1
            rowSpacing: 16
            columnSpacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignLeft | Qt.AlignBottom
                spacing: 4

                Row {
                    id: greetingRow
                    Layout.fillWidth: true
                    // About a space of the heading's font.
                    spacing: Theme.text3xl.size / 4

                    Heading {
                        objectName: "greeting"
                        width: Math.min(implicitWidth, greetingRow.width - greetingRow.spacing - waveText.implicitWidth)
                        level: 2
                        text: liveTexts.greeting
                        wrapMode: Text.Wrap
                    }

                    BodyText {
                        id: waveText
                        text: "\u{1F44B}"
                        size: Theme.text3xl
                        font.family: Theme.emojiFontFamily
                    }
                }

                BodyText {
                    Layout.fillWidth: true
                    text: "Here is your wellness summary for today."
                    size: Theme.textBase
                    muted: true
                    wrapMode: Text.Wrap
                }
            }

            // One line beside the greeting; under it, as many lines as the width needs. Its width never follows
            // its own wrapping: the line's full width is asked for, and a narrow header gives less.
            Flow {
                objectName: "headerButtons"
                Layout.alignment: page.wide ? Qt.AlignRight | Qt.AlignBottom : Qt.AlignLeft | Qt.AlignBottom
                Layout.fillWidth: !page.wide
                Layout.preferredWidth: pauseButton.implicitWidth + quickBreakButton.implicitWidth
                                       + addBreakButton.implicitWidth + 2 * spacing
                Layout.minimumWidth: Math.max(pauseButton.implicitWidth, quickBreakButton.implicitWidth,
                                              addBreakButton.implicitWidth)
                spacing: 8

                Button {
                    id: pauseButton
                    objectName: "pauseButton"
                    variant: Button.Variant.Outline
                    iconName: page.status.isPaused ? "play" : "pause"
                    text: page.status.isPaused ? "Resume" : "Pause All"
                    onClicked: {
                        if (page.status.isPaused)
                            page.status.resumeScheduler();
                        else
                            page.status.pauseScheduler();
                    }
                }

                // Its zap is drawn in `primary`, which in both palettes is the outline button's own text colour.
                Button {
                    id: quickBreakButton
                    objectName: "quickBreakButton"
                    variant: Button.Variant.Outline
                    iconName: "zap"
                    text: "Quick Break"
                    onClicked: page.quickOpen = true
                }

                Button {
                    id: addBreakButton
                    objectName: "addBreakButton"
                    variant: Button.Variant.Primary
                    iconName: "plus"
                    text: "Add Break"
                    onClicked: page.addOpen = true
                }
            }
        }

        NextBreakCard {
            objectName: "nextBreakCard"
            Layout.fillWidth: true
            status: page.status
            countdown: liveTexts.countdown
            countdownNote: liveTexts.countdownNote
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 24

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Heading {
                    Layout.fillWidth: true
                    level: 3
                    text: "Break Schedule"
                    font.weight: Theme.weightMedium
                }

                BodyText {
                    Layout.fillWidth: true
                    text: "Manage your routines and intervals."
                    muted: true
                }
            }

            BodyText {
                id: loadingText
                objectName: "loadingSchedule"
                visible: page.breakStore.isLoading
                text: "Loading schedule..."
                muted: true

                Pulse {
                    target: loadingText
                    running: loadingText.visible
                }
            }

            GridLayout {
                id: grid
                objectName: "breakGrid"
                visible: !page.breakStore.isLoading
                Layout.fillWidth: true
                columns: page.wide ? 2 : 1
                rowSpacing: 16
                columnSpacing: 16

                // A change of one record updates its card in place: the others keep their state.
                Repeater {
                    model: breakList

                    BreakCard {
                        // The row's roles, live: they follow the record as it changes.
                        required property var model
                        required property int index

                        objectName: "breakCard" + index
                        record: model
                        // Equal shares of the row: the same basis for every card, all growing alike.
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.fillHeight: true
                        onToggled: page.breakStore.toggleBreak(record.id)
                        // The dialogs keep the record as it was when the button was pressed.
                        onEditRequested: page.editing = page.breakStore.findBreak(record.id)
                        onDeleteRequested: page.deleting = page.breakStore.findBreak(record.id)
                    }
                }
            }
        }
    }

    FormDialog {
        objectName: "addDialog"
        isOpen: page.addOpen
        title: "Add New Break"
        description: "Configure a new wellness break schedule."
        onClose: page.addOpen = false
        form: BreakEditorForm {
            onSubmitted: record => {
                page.breakStore.addBreak(record);
                page.addOpen = false;
            }
        }
    }

    FormDialog {
        objectName: "quickDialog"
        isOpen: page.quickOpen
        title: "Start Quick Break"
        description: "Launch an immediate one-time break."
        onClose: page.quickOpen = false
        form: QuickBreakForm {
            onSubmitted: fields => {
                if (Program.scheduler)
                    Program.scheduler.triggerQuickBreak(fields);
                else
                    console.warn("No scheduler runs in this window; Quick Break not started");
                page.quickOpen = false;
            }
        }
    }

    FormDialog {
        objectName: "editDialog"
        isOpen: page.editing !== null
        title: "Edit Break"
        description: "Update your existing schedule."
        onClose: page.editing = null
        form: BreakEditorForm {
            original: page.editing
            onSubmitted: record => {
                page.breakStore.updateBreak(record.id, record);
                page.editing = null;
            }
        }
    }

    Dialog {
        objectName: "deleteDialog"
        isOpen: page.deleting !== null
        title: "Delete Schedule"
        description: "Are you sure you want to delete this schedule?"
        onClose: page.deleting = null

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 24

            BodyText {
                Layout.fillWidth: true
                text: page.deleting ? MainRules.deleteQuestion(page.deleting.name) : ""
                textFormat: Text.StyledText
                muted: true
                wrapMode: Text.Wrap
            }

            Row {
                Layout.alignment: Qt.AlignRight
                spacing: 8

                Button {
                    objectName: "deleteCancelButton"
                    variant: Button.Variant.Outline
                    text: "Cancel"
                    onClicked: page.deleting = null
                }

                Button {
                    objectName: "deleteConfirmButton"
                    variant: Button.Variant.Destructive
                    text: "Delete"
                    onClicked: {
                        page.breakStore.deleteBreak(page.deleting.id);
                        page.deleting = null;
                    }
                }
            }
        }
    }
}
