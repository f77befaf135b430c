// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// A vertical scroller for a desktop window. The wheel, the scroll bar and the keys scroll it and a finger
// flicks it, but a mouse drag is left to what lies under the pointer: it selects text or does nothing.
// A Flickable cannot tell a mouse from a finger, so it is not interactive and handlers do its work.
// It scrolls to whatever inside it takes the keyboard's focus, so Tab never lands out of sight.
Flickable {
    id: area

    // How far a wheel notch, or a press of Up or Down, moves the content.
    readonly property real lineStep: 20 * Qt.styleHints.wheelScrollLines
    readonly property real lastY: Math.max(0, contentHeight - height)

    function scrollTo(y) {
        contentY = Math.max(0, Math.min(lastY, y));
    }

    // Scrolls the least that brings `item`, with room for its focus ring, into view; its top wins when it is
    // taller than the area.
    function ensureVisible(item) {
        const top = item.mapToItem(contentItem, 0, 0).y - Theme.ringReach;
        const bottom = top + item.height + 2 * Theme.ringReach;
        if (bottom > contentY + height)
            scrollTo(bottom - height);
        if (top < contentY)
            scrollTo(top);
    }

    function holds(item) {
        for (let step = item; step; step = step.parent) {
            if (step === contentItem)
                return true;
        }
        return false;
    }

    Connections {
        target: area.Window.window
        function onActiveFocusItemChanged() {
            const focused = area.Window.window.activeFocusItem;
            if (focused && area.holds(focused))
                area.ensureVisible(focused);
        }
    }

    interactive: false
    clip: true
    contentWidth: width
    boundsBehavior: Flickable.StopAtBounds
    T.ScrollBar.vertical: ScrollBar {}

    Keys.onPressed: event => {
        const targets = new Map([
            [Qt.Key_Up, contentY - lineStep],
            [Qt.Key_Down, contentY + lineStep],
            [Qt.Key_PageUp, contentY - height],
            [Qt.Key_PageDown, contentY + height],
            [Qt.Key_Home, 0],
            [Qt.Key_End, lastY]
        ]);
        event.accepted = event.modifiers === Qt.NoModifier && targets.has(event.key);
        if (event.accepted)
            scrollTo(targets.get(event.key));
    }

    WheelHandler {
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        target: null
        onWheel: event => {
            // A touchpad reports pixels; a wheel reports eighths of a degree, 120 to a notch.
            const shift = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * area.lineStep;
            area.scrollTo(area.contentY - shift);
        }
    }

    DragHandler {
        property real startY: 0
        property real lastVelocity: 0

        acceptedDevices: PointerDevice.TouchScreen
        target: null
        xAxis.enabled: false

        onActiveChanged: {
            if (active)
                startY = area.contentY;
            else
                area.flick(0, lastVelocity);
        }
        onActiveTranslationChanged: {
            if (active)
                area.scrollTo(startY - activeTranslation.y);
        }
        onCentroidChanged: lastVelocity = centroid.velocity.y
    }
}
