// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import "Placement.js" as Placement

// A drop-down choice drawn by the kit. `options` is a list of { value, label, disabled }; `change(value)`
// reports the chosen option's value as text. The caller keeps `value`. The open list starts at the current
// option, stays inside the window, and jumps to the first option whose label starts with what is typed.
Pressable {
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

    // Letters typed within this long of each other make one search.
    readonly property int typeAheadPause: 1000
    property string typed: ""
    // Whether the keyboard leads in the open list: opened from the keyboard, or typed in since. Then the
    // pointer lights the row it is over but leaves the keyboard's place alone, as a list that scrolls under
    // a still pointer would otherwise move it.
    property bool keyboardLeads: false

    function choose(index) {
        const entry = entries[index];
        if (!entry || entry.disabled)
            return;
        list.close();
        change(entry.value);
    }

    // The index of the first option that can be chosen whose label starts with `prefix`, any case, or -1.
    function firstStartingWith(prefix) {
        const wanted = prefix.toLowerCase();
        return entries.findIndex(entry => !entry.disabled && entry.label.toLowerCase().startsWith(wanted));
    }

    // Adds a typed letter to the search and moves to the first option that matches it; a search that
    // matches nothing leaves the list where it was.
    function typeAhead(text) {
        keyboardLeads = true;
        typed += text;
        typeAheadTimer.restart();
        const found = firstStartingWith(typed);
        if (found < 0)
            return;
        if (!list.visible)
            list.open();
        optionView.currentIndex = found;
        optionView.positionViewAtIndex(found, ListView.Contain);
    }

    // Below the trigger, or above it when the window has more room there; shortened to the room it has.
    function placeList() {
        const origin = control.mapToItem(null, 0, 0);
        const spot = Placement.across(origin.y, origin.y + height, Math.min(list.implicitHeight, list.tallest),
                                      list.gap, list.edge, control.Window.height);
        list.y = spot.offset;
        list.height = spot.size;
    }

    // A key that types a letter, on the trigger or in the open list, goes to the search; a space only once a
    // search is under way, as Space otherwise presses.
    function searchKey(event) {
        keyboardLeads = true;
        const typing = event.text.length === 1 && (event.text.trim() !== "" || typed !== "")
            && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier));
        if (typing)
            typeAhead(event.text);
        event.accepted = typing;
    }

    Keys.onPressed: event => searchKey(event)

    Timer {
        id: typeAheadTimer
        interval: control.typeAheadPause
        onTriggered: control.typed = ""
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

        readonly property real tallest: 240
        readonly property real gap: 4
        readonly property real edge: 4

        width: control.width
        implicitHeight: contentHeight + topPadding + bottomPadding
        padding: 4
        focus: true
        // A press on the trigger is left to the trigger, which closes the list itself.
        closePolicy: T.Popup.CloseOnPressOutsideParent

        onAboutToShow: {
            control.keyboardLeads = control.visualFocus;
            control.placeList();
            optionView.currentIndex = control.currentIndex;
            optionView.positionViewAtIndex(Math.max(0, control.currentIndex), ListView.Center);
        }
        onClosed: control.typed = ""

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
            focus: true
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: 0
            T.ScrollBar.vertical: ScrollBar {}

            Keys.onPressed: event => control.searchKey(event)

            delegate: T.ItemDelegate {
                id: row

                required property var modelData
                required property int index
                readonly property bool current: index === control.currentIndex
                // Under the pointer, or reached by the keyboard: the pointer moves the keyboard's place too.
                readonly property bool lit: (hovered || ListView.isCurrentItem) && !modelData.disabled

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
                onHoveredChanged: {
                    if (hovered && !control.keyboardLeads)
                        ListView.view.currentIndex = index;
                }
                // A space goes to a search under way, and otherwise presses the row. Enter takes the keyboard's
                // place in the list.
                Keys.onPressed: event => control.searchKey(event)
                Keys.onReturnPressed: control.choose(ListView.view.currentIndex)
                Keys.onEnterPressed: control.choose(ListView.view.currentIndex)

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
