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
    signal cancelled()

    property bool creating: true
    // The record the form started from: its id, `enabled` and any other field go back unchanged.
    property var base: ({})
    readonly property string recordId: base.id !== undefined ? base.id : ""
    property string name
    property string description
    property string icon
    property int intervalMinutes
    property int durationSeconds
    // A number, or undefined while the record has none (the global default applies then).
    property var skipAfterSeconds
    property bool soundEnabled
    property var activeDays: []
    property string startTime
    property string endTime
    // The faults of the last attempt, keyed by field; replaced as a whole at each attempt.
    property var messages: ({})
    property bool advancedOpen: false

    function submit() {
        const record = Object.assign({}, base, {
            name: name,
            description: description,
            icon: icon,
            intervalMinutes: intervalMinutes,
            durationSeconds: durationSeconds,
            soundEnabled: soundEnabled,
            activeDays: activeDays,
            startTime: startTime,
            endTime: endTime
        });
        if (skipAfterSeconds === undefined)
            delete record.skipAfterSeconds;
        else
            record.skipAfterSeconds = skipAfterSeconds;
        messages = MainRules.breakEditorFaults(record);
        if (Object.keys(messages).length === 0)
            submitted(record);
    }

    Component.onCompleted: {
        creating = original === null;
        const start = creating ? MainRules.newBreak() : original;
        base = start;
        name = start.name;
        description = start.description;
        icon = start.icon;
        intervalMinutes = start.intervalMinutes;
        durationSeconds = start.durationSeconds;
        skipAfterSeconds = start.skipAfterSeconds;
        soundEnabled = start.soundEnabled;
        activeDays = Array.from(start.activeDays);
        startTime = start.startTime;
        endTime = start.endTime;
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
                text: form.name
                fault: form.messages.name !== undefined
                onTextEdited: form.name = text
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
                text: form.description
                onTextEdited: form.description = text
                onSubmitted: form.submit()
            }
        }

        FormField {
            label: "Icon"

            IconPicker {
                value: form.icon
                onChosen: name => form.icon = name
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
                    value: form.intervalMinutes
                    fault: form.messages.interval !== undefined
                    onValueEdited: value => form.intervalMinutes = value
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
                    value: form.durationSeconds
                    fault: form.messages.duration !== undefined
                    onValueEdited: value => form.durationSeconds = value
                    onSubmitted: form.submit()
                }
            }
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
                        days: form.activeDays
                        onToggled: day => form.activeDays = MainRules.toggledDay(form.activeDays, day)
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
                            label: "Start Time"

                            TimeField {
                                objectName: "startTimeField"
                                Accessible.name: startTimeBlock.label
                                value: form.startTime
                                onValueEdited: value => form.startTime = value
                                onSubmitted: form.submit()
                            }
                        }

                        FormField {
                            id: endTimeBlock
                            Layout.preferredWidth: 1
                            label: "End Time"

                            TimeField {
                                objectName: "endTimeField"
                                Accessible.name: endTimeBlock.label
                                value: form.endTime
                                onValueEdited: value => form.endTime = value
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
                            value: form.skipAfterSeconds
                            fault: form.messages.skipLock !== undefined
                            onValueEdited: value => form.skipAfterSeconds = value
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
                        pressed: form.soundEnabled
                        Accessible.name: soundLabel.text
                        onPressedChange: value => form.soundEnabled = value
                    }
                }
            }
        }
    }

    FormFooter {
        submitText: form.creating ? "Add Break" : "Save Changes"
        onSubmitted: form.submit()
        onCancelled: form.cancelled()
    }
}
