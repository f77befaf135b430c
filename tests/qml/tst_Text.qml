// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    id: root
    width: 400
    height: 200

    Component {
        id: headingComponent
        Heading {
            text: "Break Schedule"
        }
    }

    Component {
        id: bodyComponent
        BodyText {
            text: "Manage your routines and intervals."
        }
    }

    TestCase {
        name: "Text"

        function test_headingLevels_data() {
            return [
                { tag: "break screen", level: 1, size: 36, line: 40 },
                { tag: "page", level: 2, size: 30, line: 36 },
                { tag: "section", level: 3, size: 20, line: 28 },
                { tag: "dialog, solid", level: 4, size: 18, line: 18 },
                { tag: "card, solid", level: 5, size: 16, line: 16 }
            ];
        }

        function test_headingLevels(data) {
            const heading = createTemporaryObject(headingComponent, root, { level: data.level });
            compare(heading.font.family, Theme.fontFamily);
            compare(heading.font.pixelSize, data.size);
            compare(heading.lineHeightMode, Text.FixedHeight);
            compare(heading.lineHeight, data.line);
            compare(heading.font.weight, Font.DemiBold);
            // The font keeps its spacing in 64ths of a pixel.
            fuzzyCompare(heading.font.letterSpacing, -0.025 * data.size, 1 / 64);
            compare(heading.color, Theme.light.foreground);
        }

        function test_bodySizes_data() {
            return [
                { tag: "extra small", size: Theme.textXs, pixels: 12, line: 16 },
                { tag: "small", size: Theme.textSm, pixels: 14, line: 20 },
                { tag: "base", size: Theme.textBase, pixels: 16, line: 24 },
                { tag: "extra large", size: Theme.textXl, pixels: 20, line: 28 },
                { tag: "3x large", size: Theme.text3xl, pixels: 30, line: 36 }
            ];
        }

        function test_bodySizes(data) {
            const body = createTemporaryObject(bodyComponent, root, { size: data.size });
            compare(body.font.family, Theme.fontFamily);
            compare(body.font.pixelSize, data.pixels);
            compare(body.lineHeightMode, Text.FixedHeight);
            compare(body.lineHeight, data.line);
            compare(body.font.weight, Font.Normal);
            compare(body.font.letterSpacing, 0);
        }

        function test_bodyIsSmallByDefault() {
            const body = createTemporaryObject(bodyComponent, root);
            compare(body.font.pixelSize, 14);
            compare(body.lineHeight, 20);
        }

        function test_mutedBodyText_data() {
            return [
                { tag: "normal", muted: false, color: Theme.light.foreground },
                { tag: "muted", muted: true, color: Theme.light.mutedForeground }
            ];
        }

        function test_mutedBodyText(data) {
            const body = createTemporaryObject(bodyComponent, root, { muted: data.muted });
            compare(body.color, data.color);
        }

        function test_naturalLineHeightIsTheFontsOwn() {
            const body = createTemporaryObject(bodyComponent, root, { size: Theme.textBase, naturalLineHeight: true });
            compare(body.lineHeightMode, Text.ProportionalHeight);
            compare(body.lineHeight, 1);
            const plain = createTemporaryObject(plainComponent, root);
            compare(body.implicitHeight, plain.implicitHeight);
        }

        Component {
            id: plainComponent
            Text {
                text: "Manage your routines and intervals."
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
        }
    }
}
