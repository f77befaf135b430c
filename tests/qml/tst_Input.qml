// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    id: root
    width: 300
    height: 100

    Component {
        id: inputComponent
        Input {}
    }

    TestCase {
        name: "Input"
        when: windowShown

        function test_upAndDownStepWholeNumbersWithinBounds_data() {
            return [
                { tag: "up", type: "number", text: "5", key: Qt.Key_Up, expected: "6" },
                { tag: "down", type: "number", text: "5", key: Qt.Key_Down, expected: "4" },
                { tag: "up at the maximum", type: "number", text: "10", key: Qt.Key_Up, expected: "10" },
                { tag: "down at the minimum", type: "number", text: "1", key: Qt.Key_Down, expected: "1" },
                { tag: "up from above the maximum", type: "number", text: "99", key: Qt.Key_Up, expected: "10" },
                { tag: "text field ignores arrows", type: "text", text: "5", key: Qt.Key_Up, expected: "5" }
            ];
        }

        function test_upAndDownStepWholeNumbersWithinBounds(data) {
            const input = createTemporaryObject(inputComponent, root,
                                                { type: data.type, minimum: 1, maximum: 10, text: data.text });
            input.forceActiveFocus();
            keyClick(data.key);
            compare(input.text, data.expected);
        }

        function test_numberFieldTakesDigitsOnly() {
            const input = createTemporaryObject(inputComponent, root, { type: "number", minimum: 1, maximum: 480 });
            input.forceActiveFocus();
            keyClick(Qt.Key_4);
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_5);
            compare(input.text, "45");
        }
    }
}
