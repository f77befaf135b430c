// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// A one-line text field; with `type: "number"` a whole-number field without arrows, where Up and Down step
// within `minimum` and `maximum`.
T.TextField {
    id: control

    property string type: "text"
    property int minimum: -2147483647
    property int maximum: 2147483647
    property int step: 1
    readonly property bool numeric: type === "number"
    // What a number field takes, shown while it is empty and read out as its description.
    readonly property string rangeText: maximum === 2147483647 ? minimum + " or more" : minimum + " to " + maximum
    // Read by the window, which shows the not-allowed cursor over it while disabled: a disabled item has no
    // say over the cursor in Qt Quick.
    readonly property bool forbiddenCursorWhenDisabled: true
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)

    function stepBy(steps) {
        const current = parseInt(text, 10);
        const start = isNaN(current) ? Math.max(minimum, Math.min(maximum, 0)) : current;
        text = String(Math.max(minimum, Math.min(maximum, start + steps * step)));
        textEdited();
    }

    implicitWidth: 200
    implicitHeight: 40
    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    verticalAlignment: TextInput.AlignVCenter
    opacity: enabled ? 1 : 0.5
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSm.size
    color: colors.foreground
    selectionColor: colors.primary
    selectedTextColor: colors.primaryForeground
    placeholderTextColor: colors.mutedForeground
    selectByMouse: true
    inputMethodHints: numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
    validator: numeric ? numberValidator : null
    placeholderText: numeric ? rangeText : ""
    Accessible.description: placeholderText

    Keys.onUpPressed: event => {
        event.accepted = numeric;
        if (numeric)
            stepBy(1);
    }
    Keys.onDownPressed: event => {
        event.accepted = numeric;
        if (numeric)
            stepBy(-1);
    }

    IntValidator {
        id: numberValidator
        bottom: Math.min(0, control.minimum)
        top: control.maximum
    }

    Text {
        x: control.leftPadding
        y: control.topPadding
        width: control.availableWidth
        height: control.availableHeight
        visible: control.length === 0 && control.preeditText === ""
        text: control.placeholderText
        font: control.font
        color: control.placeholderTextColor
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Theme.radiusMedium
        color: control.colors.background
        border.width: 1
        border.color: control.colors.input

        FocusRing {
            visible: control.activeFocus
            radius: parent.radius
        }
    }
}
