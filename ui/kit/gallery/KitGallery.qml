// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Restova.Kit

// Every widget and pictogram of the kit on one page, for looking at them in either theme.
Window {
    id: window

    property bool dark: false
    property bool dialogOpen: false
    property bool selectOpen: false
    readonly property ThemePalette colors: Theme.colorsFor(window)
    readonly property var variants: [
        { name: "primary", variant: ButtonBase.Variant.Primary },
        { name: "secondary", variant: ButtonBase.Variant.Secondary },
        { name: "outline", variant: ButtonBase.Variant.Outline },
        { name: "ghost", variant: ButtonBase.Variant.Ghost },
        { name: "destructive", variant: ButtonBase.Variant.Destructive },
        { name: "destructiveGhost", variant: ButtonBase.Variant.DestructiveGhost }
    ]

    width: 1240
    height: 1010
    visible: true
    title: "Restova kit"
    color: colors.background

    component SectionHeading: Text {
        color: window.colors.foreground
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textLg.size
        font.weight: Theme.weightSemibold
    }

    component Caption: Text {
        color: window.colors.mutedForeground
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textXs.size
    }

    Item {
        id: page
        anchors.fill: parent

        Flickable {
            anchors.fill: parent
            contentHeight: body.implicitHeight + 48
            T.ScrollBar.vertical: ScrollBar {}

            RowLayout {
                id: body
                x: 24
                y: 24
                width: parent.width - 48
                spacing: 32

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 600
                    spacing: 14

                    SectionHeading { text: "Buttons" }
                    Repeater {
                        model: window.variants
                        RowLayout {
                            required property var modelData
                            spacing: 8
                            Button { variant: parent.modelData.variant; size: Button.Size.Small; text: "Small" }
                            Button { variant: parent.modelData.variant; text: parent.modelData.name }
                            Button {
                                variant: parent.modelData.variant
                                size: Button.Size.Large
                                iconName: "plus"
                                text: "Add Break"
                            }
                            Button { variant: parent.modelData.variant; size: Button.Size.Icon; iconName: "zap" }
                            Button { variant: parent.modelData.variant; text: "Disabled"; enabled: false }
                        }
                    }

                    SectionHeading { text: "Icon buttons" }
                    RowLayout {
                        spacing: 8
                        Repeater {
                            model: window.variants
                            Row {
                                required property var modelData
                                spacing: 4
                                IconButton {
                                    variant: parent.modelData.variant
                                    size: IconButton.Size.Small
                                    iconName: "pencil"
                                }
                                IconButton { variant: parent.modelData.variant; iconName: "settings"; toolTip: "Settings" }
                                IconButton {
                                    variant: parent.modelData.variant
                                    size: IconButton.Size.Large
                                    iconName: "layout-dashboard"
                                }
                            }
                        }
                    }

                    SectionHeading { text: "Toggles" }
                    RowLayout {
                        spacing: 12
                        Toggle { id: toggleA; pressed: true; onPressedChange: value => pressed = value }
                        Label { text: "On"; control: toggleA }
                        Toggle { id: toggleB; onPressedChange: value => pressed = value }
                        Label { text: "Off"; control: toggleB }
                        Toggle { id: toggleC; enabled: false }
                        Label { text: "Disabled"; control: toggleC }
                        Toggle { id: toggleD; pressed: true; enabled: false }
                        Label { text: "Disabled on"; control: toggleD }
                    }

                    SectionHeading { text: "Inputs" }
                    RowLayout {
                        spacing: 8
                        Input { Layout.fillWidth: true; placeholderText: "Break name" }
                        Input { Layout.preferredWidth: 120; type: "number"; minimum: 1; maximum: 480; text: "45" }
                        Input { Layout.fillWidth: true; text: "Disabled"; enabled: false }
                    }

                    SectionHeading { text: "Selects" }
                    RowLayout {
                        spacing: 8
                        Select {
                            id: select
                            Layout.fillWidth: true
                            value: "postpone"
                            options: [{ value: "postpone", label: "Postpone the break" },
                                      { value: "pause", label: "Pause every countdown" },
                                      { value: "continue", label: "Continue anyway", disabled: true },
                                      { label: "A label that stands for its value and is long enough to be cut" }]
                            onChange: chosen => value = chosen
                        }
                        Select { Layout.fillWidth: true; options: [] }
                        Select {
                            Layout.fillWidth: true
                            enabled: false
                            options: [{ value: "all", label: "Disabled" }]
                        }
                    }

                    SectionHeading { text: "Slider" }
                    Slider { Layout.fillWidth: true; from: 0; to: 100; stepSize: 1; value: 70 }

                    Card {
                        Layout.fillWidth: true
                        CardHeader {
                            CardTitle { text: "Water Break" }
                            CardDescription { text: "Every 45 minutes for 2 minutes" }
                        }
                        CardContent {
                            Text {
                                text: "Card content in the card's text colour."
                                color: window.colors.cardForeground
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSm.size
                            }
                        }
                        CardFooter {
                            spacing: 8
                            Button { text: "Open Dialog"; onClicked: window.dialogOpen = true }
                            Button { variant: Button.Variant.Outline; text: "Cancel" }
                        }
                    }
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 14

                    SectionHeading { text: "Pictograms at 16, 20 and 64 px" }
                    GridLayout {
                        columns: 3
                        columnSpacing: 20
                        rowSpacing: 6
                        Repeater {
                            model: Pictograms.breakNames.concat(Pictograms.interfaceNames)
                            ColumnLayout {
                                required property string modelData
                                spacing: 2
                                Row {
                                    spacing: 8
                                    Icon { name: modelData; size: 16; anchors.bottom: parent.bottom }
                                    Icon { name: modelData; size: 20; anchors.bottom: parent.bottom }
                                    Icon { name: modelData; size: 64 }
                                }
                                Caption { text: modelData }
                            }
                        }
                    }
                }
            }
        }

        Dialog {
            isOpen: window.dialogOpen
            title: "Edit Break"
            description: "Change how often this break comes and how long it lasts."
            onClose: window.dialogOpen = false
            footer: Component {
                Button {
                    Layout.alignment: Qt.AlignRight
                    Layout.topMargin: 8
                    text: "Save"
                    onClicked: window.dialogOpen = false
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8
                Label { text: "Name" }
                Input { Layout.fillWidth: true; text: "Water Break" }
                Label { text: "Pictogram" }
                Select {
                    Layout.fillWidth: true
                    value: "Coffee"
                    options: Pictograms.breakNames.map(name => ({ value: name, label: name }))
                }
            }
        }
    }

    Component.onCompleted: {
        if (selectOpen)
            select.popup.open();
    }
}
