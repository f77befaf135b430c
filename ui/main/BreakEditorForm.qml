// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// Creates a break schedule, or edits `original`. It checks only on submission and hands the whole record on.
ColumnLayout {
    id: form

    // The record to edit, or null for a new one; read once, when the form is made.
    property var original: null
    signal submitted(var record)
    // The checks refused a submission; its messages now show.
    signal refused()
    readonly property string submitText: form.creating ? "Add Break" : "Save Changes"

    property bool creating: true
    // The record being edited.
    readonly property BreakDraft draft: BreakDraft {}
    readonly property string recordId: draft.id
    // The faults of the last attempt, keyed by field; replaced as a whole at each attempt.
    property var messages: ({})
    property bool advancedOpen: false

    function submit() {
        draft.settleTimes();
        messages = draft.faults();
        if (Object.keys(messages).length === 0)
            submitted(draft.record());
        else
            refused();
    }

    Component.onCompleted: {
        creating = original === null;
        if (creating)
            draft.startNew();
        else
            draft.startFrom(original);
        nameField.forceActiveFocus();
    }

    objectName: "breakEditorForm"
    spacing: 24

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 16
        spacing: 16

        FormField {
            id: nameBlock
            objectName: "name"
            label: "Break Name"
            message: form.messages.name !== undefined ? form.messages.name : ""

            FormInput {
                id: nameField
                objectName: "nameField"
                Accessible.name: nameBlock.label
                placeholderText: "e.g. Hydration Time"
                text: form.draft.name
                fault: form.messages.name !== undefined
                onTextEdited: form.draft.name = text
                onSubmitted: form.submit()
            }
        }

        FormField {
            id: descriptionBlock
            label: "Description (Optional)"

            FormInput {
                objectName: "descriptionField"
                Accessible.name: descriptionBlock.label
                placeholderText: "e.g. Drink a glass of water"
                text: form.draft.description
                // A long description opens at its start, not scrolled to its end.
                onTextChanged: {
                    if (!activeFocus)
                        cursorPosition = 0;
                }
                onTextEdited: form.draft.description = text
                onSubmitted: form.submit()
            }
        }

        FormField {
            label: "Icon"

            IconPicker {
                value: form.draft.icon
                onChosen: name => form.draft.icon = name
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            FormField {
                id: intervalBlock
                Layout.preferredWidth: 1
                objectName: "interval"
                label: "Interval (minutes)"
                message: form.messages.interval !== undefined ? form.messages.interval : ""

                NumberField {
                    objectName: "intervalField"
                    Accessible.name: intervalBlock.label
                    minimum: 1
                    value: form.draft.intervalMinutes
                    fault: form.messages.interval !== undefined
                    onValueEdited: value => form.draft.intervalMinutes = value
                    onSubmitted: form.submit()
                }
            }

            FormField {
                id: durationBlock
                Layout.preferredWidth: 1
                objectName: "duration"
                label: "Duration (seconds)"
                message: form.messages.duration !== undefined ? form.messages.duration : ""

                NumberField {
                    objectName: "durationField"
                    Accessible.name: durationBlock.label
                    minimum: 1
                    value: form.draft.durationSeconds
                    fault: form.messages.duration !== undefined
                    onValueEdited: value => form.draft.durationSeconds = value
                    onSubmitted: form.submit()
                }
            }
        }

        // Allowed, but the user may not have meant it.
        BodyText {
            objectName: "backToBackWarning"
            Layout.fillWidth: true
            Layout.topMargin: -8
            visible: form.draft.followsWithoutPause
            text: "Breaks will follow each other without a pause"
            size: Theme.textXs
            muted: true
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 16

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.colorsFor(Window.window).border
        }

        AdvancedHeader {
            objectName: "advancedHeader"
            open: form.advancedOpen
            onClicked: form.advancedOpen = !form.advancedOpen
        }

        // Made afresh at each opening, so its entrance plays every time.
        Loader {
            objectName: "advancedSection"
            Layout.fillWidth: true
            active: form.advancedOpen
            visible: active

            sourceComponent: ColumnLayout {
                id: advanced
                spacing: 24

                Entrance {
                    target: advanced
                    drop: 8
                    duration: 200
                }

                FormField {
                    label: "Active Days"

                    DayPicker {
                        days: form.draft.activeDays
                        onToggled: day => form.draft.activeDays = MainRules.toggledDay(form.draft.activeDays, day)
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16

                        FormField {
                            id: startTimeBlock
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            objectName: "startTime"
                            label: "Start Time"
                            message: form.messages.startTime !== undefined ? form.messages.startTime : ""

                            TimeField {
                                objectName: "startTimeField"
                                Accessible.name: startTimeBlock.label
                                value: form.draft.startTime
                                fault: form.messages.startTime !== undefined
                                // What the field shows is what the record holds, typed or settled.
                                onTextChanged: form.draft.startTime = text
                                onSubmitted: form.submit()
                            }
                        }

                        FormField {
                            id: endTimeBlock
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            objectName: "endTime"
                            label: "End Time"
                            message: form.messages.endTime !== undefined ? form.messages.endTime : ""

                            TimeField {
                                objectName: "endTimeField"
                                Accessible.name: endTimeBlock.label
                                value: form.draft.endTime
                                fault: form.messages.endTime !== undefined
                                // What the field shows is what the record holds, typed or settled.
                                onTextChanged: form.draft.endTime = text
                                onSubmitted: form.submit()
                            }
                        }
                    }

                    FieldMessage {
                        objectName: "timeMessage"
                        text: form.messages.time !== undefined ? form.messages.time : ""
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    FormField {
                        id: skipLockBlock
                        Layout.preferredWidth: 1
                        objectName: "skipLock"
                        label: "Skip Lock (seconds)"
                        hint: "Time before skip is allowed."

                        NumberField {
                            objectName: "skipLockField"
                            Accessible.name: skipLockBlock.label
                            minimum: 0
                            value: form.draft.skipAfterSeconds
                            fault: form.messages.skipLock !== undefined
                            onValueEdited: value => form.draft.skipAfterSeconds = value
                            onSubmitted: form.submit()
                        }
                    }

                    Item {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4

                        Label {
                            id: soundLabel
                            text: "Play Sound"
                            control: soundToggle
                        }

                        BodyText {
                            Layout.fillWidth: true
                            text: "Play a notification sound when break starts."
                            size: Theme.textXs
                            muted: true
                            naturalLineHeight: true
                            wrapMode: Text.Wrap
                        }
                    }

                    Toggle {
                        id: soundToggle
                        objectName: "soundToggle"
                        pressed: form.draft.soundEnabled
                        Accessible.name: soundLabel.text
                        onPressedChange: value => form.draft.soundEnabled = value
                    }
                }
            }
        }
    }
}
