// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    id: root
    width: 400
    height: 400

    readonly property var behaviours: [{ value: "postpone", label: "Postpone" },
                                       { value: "pause", label: "Pause", disabled: true },
                                       { value: "", label: "Continue" }]

    Component {
        id: selectComponent
        Select {
            x: 10
            y: 10
            width: 200
        }
    }

    SignalSpy {
        id: changeSpy
        signalName: "change"
    }

    TestCase {
        name: "Select"
        when: windowShown

        function makeSelect(properties) {
            const select = createTemporaryObject(selectComponent, root, properties);
            changeSpy.clear();
            changeSpy.target = select;
            return select;
        }

        function openList(select) {
            mouseClick(select);
            tryCompare(select.popup, "opened", true);
        }

        function test_showsTheMatchingOptionOrTheFirst_data() {
            return [
                { tag: "matching", value: "postpone", shown: "Postpone" },
                { tag: "no match", value: "sometimes", shown: "Postpone" },
                { tag: "empty value stands for its label", value: "Continue", shown: "Continue" },
                { tag: "empty value itself matches nothing", value: "", shown: "Postpone" }
            ];
        }

        function test_showsTheMatchingOptionOrTheFirst(data) {
            const select = makeSelect({ options: root.behaviours, value: data.value });
            compare(select.displayText, data.shown);
        }

        function test_choosingReportsTheValueAndCloses_data() {
            return [{ tag: "given value", index: 0, value: "postpone" },
                    { tag: "label as value", index: 2, value: "Continue" }];
        }

        function test_choosingReportsTheValueAndCloses(data) {
            const select = makeSelect({ options: root.behaviours, value: "pause" });
            openList(select);
            mouseClick(select.optionList.itemAtIndex(data.index));
            compare(changeSpy.count, 1);
            compare(changeSpy.signalArguments[0][0], data.value);
            tryCompare(select.popup, "visible", false);
            compare(select.value, "pause", "the caller keeps the value");
        }

        function test_noOptions() {
            const select = makeSelect({ options: [] });
            compare(select.displayText, "Select...");
            openList(select);
            const empty = findChild(select.optionList, "noOptions");
            verify(empty);
            verify(empty.visible);
            compare(empty.text, "No options available");
            compare(select.optionList.count, 0);
        }

        function test_disabledOptionCannotBeChosenNorHighlights() {
            const select = makeSelect({ options: root.behaviours });
            openList(select);
            const enabledRow = select.optionList.itemAtIndex(0);
            const disabledRow = select.optionList.itemAtIndex(1);
            mouseMove(enabledRow);
            tryCompare(enabledRow, "lit", true);
            mouseMove(disabledRow);
            tryCompare(disabledRow, "hovered", true);
            verify(!disabledRow.lit);
            verify(!enabledRow.lit);
            mouseClick(disabledRow);
            compare(changeSpy.count, 0);
            verify(select.popup.visible, "the list stays open");
        }

        function test_pressOnTheTriggerClosesAnOpenList() {
            const select = makeSelect({ options: root.behaviours });
            openList(select);
            mouseClick(select);
            tryCompare(select.popup, "visible", false);
            compare(changeSpy.count, 0);
        }

        function test_pressOutsideClosesWithoutAChoice() {
            const select = makeSelect({ options: root.behaviours });
            openList(select);
            mousePress(root, 380, 380);
            tryCompare(select.popup, "visible", false);
            mouseRelease(root, 380, 380);
            compare(changeSpy.count, 0);
        }

        function test_escapeKeepsItOpen() {
            const select = makeSelect({ options: root.behaviours });
            openList(select);
            keyClick(Qt.Key_Escape);
            wait(50);
            verify(select.popup.visible);
        }

        function test_disabledDoesNotOpen() {
            const select = makeSelect({ options: root.behaviours, enabled: false });
            mouseClick(select);
            wait(50);
            verify(!select.popup.visible);
        }
    }
}
