// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// A drop-down choice drawn by the kit. `options` is a list of { value, label, disabled }; `change(value)`
// reports the chosen option's value as text. The caller keeps `value`.
T.AbstractButton {
    id: control

    property string value: ""
    property var options: []
    signal change(string value)

    // Read by the window, which shows the not-allowed cursor over it while disabled: a disabled item has no
    // say over the cursor in Qt Quick.
    readonly property bool forbiddenCursorWhenDisabled: true
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    // An option without a value, or with an empty one, stands for its label; one without a label shows its value.
    readonly property var entries: (options || []).map(option => {
        const given = option.value === undefined || option.value === null ? "" : String(option.value);
        const label = option.label === undefined || option.label === null ? given : String(option.label);
        return { value: given === "" ? label : given, label: label, disabled: option.disabled === true };
    })
    readonly property int currentIndex: {
        const index = entries.findIndex(entry => entry.value === value);
        return index >= 0 ? index : (entries.length > 0 ? 0 : -1);
    }
    readonly property string displayText: currentIndex >= 0 ? entries[currentIndex].label : "Select..."
    readonly property bool isOpen: list.visible
    readonly property alias popup: list
    readonly property alias optionList: optionView

    function choose(index) {
        const entry = entries[index];
        if (!entry || entry.disabled)
            return;
        list.close();
        change(entry.value);
    }

    implicitWidth: 200
    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    hoverEnabled: true
    opacity: enabled ? 1 : 0.5
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSm.size
    // The place of use names it after its label; the option shown is what it holds.
    Accessible.role: Accessible.ComboBox
    Accessible.description: displayText

    onClicked: list.visible ? list.close() : list.open()

    contentItem: Item {
        implicitHeight: Theme.textSm.line

        Text {
            anchors.left: parent.left
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: control.displayText
            font: control.font
            color: control.colors.foreground
            elide: Text.ElideRight
        }

        Icon {
            id: chevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron-down"
            size: 16
            color: control.colors.foreground
            opacity: 0.5
        }
    }

    background: Rectangle {
        radius: Theme.radiusMedium
        color: control.colors.background
        border.width: 1
        border.color: control.isOpen ? control.colors.primary : control.colors.input
        Behavior on border.color { ColorFade {} }

        BoxShadow {
            layers: Theme.shadowSmall
            radius: parent.radius
        }

        FocusRing {
            visible: control.activeFocus || control.isOpen
            ringWidth: 1
            radius: parent.radius
        }
    }

    T.Popup {
        id: list

        y: control.height + 4
        width: control.width
        implicitHeight: contentHeight + topPadding + bottomPadding
        height: Math.min(implicitHeight, 240)
        padding: 4
        focus: true
        // A press on the trigger is left to the trigger, which closes the list itself.
        closePolicy: T.Popup.CloseOnPressOutsideParent

        enter: Transition {
            NumberAnimation {
                property: "opacity"
                from: 0
                to: 1
                duration: Theme.entranceDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.entranceCurve
            }
            NumberAnimation {
                property: "scale"
                from: 0.95
                to: 1
                duration: Theme.entranceDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: Theme.entranceCurve
            }
        }

        background: Rectangle {
            radius: Theme.radiusMedium
            color: control.colors.popover
            border.width: 1
            border.color: control.colors.border

            BoxShadow {
                layers: Theme.shadowMedium
                radius: parent.radius
            }
        }

        contentItem: ListView {
            id: optionView

            implicitHeight: control.entries.length > 0 ? contentHeight : emptyText.implicitHeight
            clip: true
            model: control.entries
            boundsBehavior: Flickable.StopAtBounds
            T.ScrollBar.vertical: ScrollBar {}

            delegate: T.ItemDelegate {
                id: row

                required property var modelData
                required property int index
                readonly property bool current: index === control.currentIndex
                readonly property bool lit: hovered && !modelData.disabled

                width: ListView.view.width
                implicitHeight: Theme.textSm.line + topPadding + bottomPadding
                topPadding: 6
                bottomPadding: 6
                leftPadding: 32
                rightPadding: 8
                hoverEnabled: true
                opacity: modelData.disabled ? 0.5 : 1
                font: control.font
                Accessible.name: modelData.label

                onClicked: control.choose(index)
                Keys.onReturnPressed: control.choose(index)
                Keys.onEnterPressed: control.choose(index)

                contentItem: Text {
                    text: row.modelData.label
                    font: row.font
                    color: row.lit ? control.colors.secondaryForeground : control.colors.popoverForeground
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }

                background: Rectangle {
                    radius: Theme.radiusSmall
                    color: row.lit ? control.colors.secondary : Theme.withAlpha(control.colors.secondary, 0)

                    Item {
                        x: 8
                        width: 14
                        height: 14
                        anchors.verticalCenter: parent.verticalCenter
                        visible: row.current

                        Icon {
                            anchors.centerIn: parent
                            name: "check"
                            size: 16
                            color: row.contentItem.color
                        }
                    }
                }

                HoverHandler {
                    cursorShape: row.modelData.disabled ? Qt.ForbiddenCursor : Qt.PointingHandCursor
                }
            }

            Text {
                id: emptyText
                objectName: "noOptions"
                visible: control.entries.length === 0
                width: parent.width
                padding: 8
                text: "No options available"
                font: control.font
                color: control.colors.mutedForeground
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }
}
