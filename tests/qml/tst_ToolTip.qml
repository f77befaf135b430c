// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    id: root
    width: 300
    height: 300

    Component {
        id: buttonComponent
        IconButton {
            iconName: "settings"
            toolTip: "Settings"
        }
    }

    TestCase {
        name: "ToolTip"
        when: windowShown

        function rectOf(item) {
            const origin = item.mapToItem(null, 0, 0);
            return Qt.rect(origin.x, origin.y, item.width, item.height);
        }

        function overlaps(a, b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        }

        // A 40-pixel button at (x, y) in a 300 by 300 window.
        function test_staysInsideTheWindowBesideItsButton_data() {
            return [
                { tag: "room below", x: 130, y: 100, below: true },
                { tag: "at the bottom edge", x: 130, y: 252, below: false },
                { tag: "bottom left corner", x: 4, y: 256, below: false },
                { tag: "right edge", x: 258, y: 100, below: true }
            ];
        }

        function test_staysInsideTheWindowBesideItsButton(data) {
            const button = createTemporaryObject(buttonComponent, root, { x: data.x, y: data.y });
            const tip = button.toolTipPopup;
            mouseMove(button, button.width / 2, button.height / 2);
            tryCompare(tip, "opened", true, 3000);
            const shown = rectOf(tip.background);
            verify(shown.x >= 0 && shown.y >= 0 && shown.x + shown.width <= root.width
                   && shown.y + shown.height <= root.height, "inside the window: " + shown);
            verify(!overlaps(shown, rectOf(button)), "clear of its button: " + shown);
            if (data.below)
                verify(shown.y >= data.y + button.height, "below: " + shown);
            else
                verify(shown.y + shown.height <= data.y, "above: " + shown);
        }

        function test_drawnInThePopoverColours() {
            const button = createTemporaryObject(buttonComponent, root, { x: 130, y: 100 });
            const tip = button.toolTipPopup;
            mouseMove(button, button.width / 2, button.height / 2);
            tryCompare(tip, "opened", true, 3000);
            verify(Qt.colorEqual(tip.background.color, Theme.light.popover));
            verify(Qt.colorEqual(tip.background.border.color, Theme.light.border));
            verify(Qt.colorEqual(tip.contentItem.color, Theme.light.popoverForeground));
            compare(tip.contentItem.text, "Settings");
        }
    }
}
