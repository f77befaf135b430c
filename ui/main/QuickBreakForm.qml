// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// The five values of a one-time break, checked on submission and handed on as typed.
ColumnLayout {
    id: form

    signal submitted(var fields)
    // The checks refused a submission; its messages now show.
    signal refused()
    readonly property string submitText: "Start Break"

    property string name: "Quick Break"
    property string description: ""
    property string icon: "Coffee"
    property int durationSeconds: 300
    property int skipAfterSeconds: 60
    // The faults of the last attempt, keyed by field; replaced as a whole at each attempt.
    property var messages: ({})

    function submit() {
        const fields = {
            name: name,
            description: description,
            icon: icon,
            durationSeconds: durationSeconds,
            skipAfterSeconds: skipAfterSeconds
        };
        messages = MainRules.quickBreakFaults(fields);
        if (Object.keys(messages).length === 0)
            submitted(fields);
        else
            refused();
    }

    Component.onCompleted: nameField.forceActiveFocus()

    objectName: "quickBreakForm"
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
                placeholderText: "e.g. Quick Stretch"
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
                placeholderText: "e.g. Look away from the screen"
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

            // Its message shows, but its border keeps its usual colour.
            FormField {
                id: skipLockBlock
                Layout.preferredWidth: 1
                objectName: "skipLock"
                label: "Skip Lock (seconds)"
                message: form.messages.skipLock !== undefined ? form.messages.skipLock : ""

                NumberField {
                    objectName: "skipLockField"
                    Accessible.name: skipLockBlock.label
                    minimum: 0
                    value: form.skipAfterSeconds
                    onValueEdited: value => form.skipAfterSeconds = value
                    onSubmitted: form.submit()
                }
            }
        }
    }
}
