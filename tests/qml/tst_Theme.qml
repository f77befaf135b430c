// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    id: root

    Component {
        id: windowComponent
        Window {
            property bool dark: false
            property alias button: button
            property alias input: input
            property alias bar: bar
            width: 300
            height: 200
            Button {
                id: button
                variant: Button.Variant.Outline
                text: "Add Break"
            }
            Input {
                id: input
                y: 60
            }
            ScrollBar {
                id: bar
                x: 290
                height: 200
                size: 0.5
                policy: ScrollBar.AlwaysOn
            }
        }
    }

    TestCase {
        name: "Theme"

        function test_theWindowsDarkFlagRecoloursItsWidgets() {
            const window = createTemporaryObject(windowComponent, root);
            compare(window.button.colors, Theme.light);
            compare(window.input.color, Theme.light.foreground);
            compare(window.bar.contentItem.color, Theme.light.border);
            window.dark = true;
            compare(window.button.colors, Theme.dark);
            compare(window.input.color, Theme.dark.foreground);
            compare(window.input.selectionColor, Theme.dark.primary);
            tryCompare(window.bar.contentItem, "color", Theme.dark.border);
        }

        function test_windowsWithoutTheFlagAreLight() {
            compare(Theme.colorsFor(null), Theme.light);
            compare(Theme.colorsFor(root.Window.window), Theme.light);
        }
    }
}
