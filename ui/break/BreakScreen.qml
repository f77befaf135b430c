// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Restova
import Restova.Kit
import Restova.Break

// What a break window shows: the break's pictogram, name and description, the time left, the progress
// and, once the skip lock has run out, the way out. Drawn from the countdown's first update on.
Item {
    id: root

    required property SettingsStore settingsStore
    required property BreakStore breakStore
    required property string windowLabel
    required property string pageAddress

    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    // Read once: the screen moves, or does not, as the settings stood when the window opened.
    property bool reducedMotion: false

    Component.onCompleted: reducedMotion = settingsStore.settings.reducedMotion === true

    function close() {
        Program.closeWindow(root.windowLabel);
    }

    Keys.onPressed: event => {
        if (countdown.handleKey(event.key))
            event.accepted = true;
    }

    BreakScreenModel {
        id: countdown
        objectName: "countdown"
        program: Program
        settingsStore: root.settingsStore
        breakStore: root.breakStore
        pageAddress: root.pageAddress
        onCloseRequested: root.close()
    }

    // The page behind the screen, so nothing light shows through a dark screen while it fades in.
    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "color"
        value: root.colors.background
    }

    Loader {
        anchors.fill: parent
        active: countdown.counting
        sourceComponent: surfaceComponent
    }

    Component {
        id: surfaceComponent

        Rectangle {
            id: surface
            objectName: "surface"
            color: root.colors.background

            // Each entrance starts as it is made, when the screen is first drawn; none with reduced motion.
            Component.onCompleted: {
                if (!root.reducedMotion)
                    motionComponent.createObject(surface);
            }

            Component {
                id: motionComponent

                Item {
                    Entrance {
                        objectName: "surfaceEntrance"
                        target: surface
                        duration: 1000
                    }
                    Entrance {
                        objectName: "headEntrance"
                        target: head
                        rise: 16
                        duration: 700
                        delay: 150
                    }
                    Entrance {
                        objectName: "countdownEntrance"
                        target: countdownBlock
                        rise: 16
                        duration: 700
                        delay: 300
                    }
                    Entrance {
                        objectName: "skipEntrance"
                        target: skipArea
                        duration: 700
                        delay: 500
                    }
                    Pulse {
                        objectName: "discPulse"
                        target: disc
                        running: true
                    }
                }
            }

            Column {
                id: column
                anchors.centerIn: parent
                width: Math.min(448, surface.width - 2 * 32)
                spacing: 32

                Column {
                    id: head
                    objectName: "headBlock"
                    width: parent.width
                    spacing: 24

                    Rectangle {
                        id: disc
                        objectName: "disc"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: pictogram.width + 2 * 24
                        height: width
                        radius: width / 2
                        color: Theme.withAlpha(root.colors.secondary, 0.5)

                        Icon {
                            id: pictogram
                            objectName: "breakIcon"
                            anchors.centerIn: parent
                            size: 64
                            name: countdown.iconName
                            color: root.colors.primary
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 8

                        LineBoxText {
                            width: parent.width

                            Heading {
                                objectName: "breakName"
                                level: 1
                                text: countdown.name
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                            }
                        }

                        LineBoxText {
                            width: parent.width

                            BodyText {
                                objectName: "breakDescription"
                                size: Theme.textXl
                                muted: true
                                text: countdown.description
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }

                Column {
                    id: countdownBlock
                    objectName: "countdownBlock"
                    width: parent.width
                    spacing: 24

                    CountdownText {
                        objectName: "timeText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: countdown.timeText
                        color: root.colors.foreground
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.text7xl.size
                        font.weight: Theme.weightLight
                        font.letterSpacing: Theme.trackingTighter * Theme.text7xl.size
                        lineHeight: Theme.text7xl.line
                    }

                    Rectangle {
                        id: track
                        width: parent.width
                        height: 8
                        radius: height / 2
                        color: root.colors.secondary

                        // Glides from width to width; the track's own size changes apply at once.
                        property real shownProgress: countdown.progress
                        Behavior on shownProgress {
                            enabled: !root.reducedMotion
                            NumberAnimation {
                                duration: 1000
                                easing.type: Easing.Linear
                            }
                        }

                        // The track's rounded shape cut at the progress: its left end follows the track's
                        // curve, its right end is straight until it reaches the track's own end.
                        Item {
                            objectName: "progressFill"
                            width: track.width * track.shownProgress / 100
                            height: track.height
                            clip: true

                            Rectangle {
                                width: track.width
                                height: track.height
                                radius: track.radius
                                color: root.colors.primary
                            }
                        }
                    }
                }

                Item {
                    id: skipArea
                    objectName: "skipArea"
                    width: parent.width
                    height: skipButton.visible ? skipButton.height : skipText.height

                    LineBoxText {
                        id: skipText
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: countdown.skipRemaining > 0

                        BodyText {
                            objectName: "skipText"
                            muted: true
                            text: countdown.skipText
                            font.weight: Theme.weightMedium
                        }
                    }

                    Button {
                        id: skipButton
                        objectName: "skipButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: countdown.skipRemaining === 0
                        width: 192
                        variant: Button.Variant.Outline
                        size: Button.Size.Large
                        text: "Skip Break"
                        contentColor: pointed ? root.colors.foreground : root.colors.mutedForeground
                        onClicked: root.close()
                    }
                }
            }
        }
    }
}
