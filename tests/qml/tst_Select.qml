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

    // Many options, as the time zones: "Zone 00" to "Zone 59", with a few named ones among them.
    readonly property var zones: {
        const list = [];
        for (let i = 0; i < 60; ++i)
            list.push({ value: "zone-" + i, label: "Zone " + String(i).padStart(2, "0") });
        list.splice(20, 0, { value: "berlin", label: "Europe/Berlin" }, { value: "busingen", label: "Europe/Busingen" },
                    { value: "brussels", label: "Europe/Brussels", disabled: true });
        list.push({ value: "pacific", label: "Pacific/Auckland" });
        return list;
    }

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
            // Away from where any list opens, so no row starts under the pointer.
            mouseMove(root, root.width - 1, root.height - 1);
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

        // Whether the row of `index` lies wholly inside the open list's view.
        function rowInView(select, index) {
            const view = select.optionList;
            const row = view.itemAtIndex(index);
            return row !== null && row.y >= view.contentY && row.y + row.height <= view.contentY + view.height;
        }

        function test_opensAtTheCurrentOption_data() {
            return [{ tag: "far down", value: "zone-55", index: 58 },
                    { tag: "first", value: "zone-0", index: 0 },
                    { tag: "last", value: "pacific", index: 63 }];
        }

        function test_opensAtTheCurrentOption(data) {
            const select = makeSelect({ options: root.zones, value: data.value });
            openList(select);
            compare(select.currentIndex, data.index);
            verify(rowInView(select, data.index), "row " + data.index + " in view");
            verify(select.optionList.itemAtIndex(data.index).lit, "and marked for the keyboard");
        }

        // Placed `top` pixels down a window 400 high; the list is 240 high with many options.
        function test_theListStaysInsideTheWindow_data() {
            return [
                { tag: "room below", top: 10, below: true },
                { tag: "near the bottom: upward", top: 340, below: false },
                { tag: "little room either side: shortened below", top: 170, below: true }
            ];
        }

        function test_theListStaysInsideTheWindow(data) {
            const select = makeSelect({ options: root.zones, value: "zone-3", y: data.top });
            openList(select);
            const list = select.popup;
            const top = select.mapToItem(null, 0, list.y).y;
            const bottom = top + list.height;
            verify(top >= 0 && bottom <= root.height, "inside: " + top + " to " + bottom);
            verify(list.height > 0);
            if (data.below)
                verify(top >= data.top + select.height, "below the trigger");
            else
                verify(bottom <= data.top, "above the trigger");
            verify(rowInView(select, 3));
        }

        function test_typingJumpsToTheFirstMatch_data() {
            return [
                { tag: "one letter", typed: "e", index: 20 },
                { tag: "any case, letters add up", typed: "EUROPE/BU", index: 21 },
                { tag: "a disabled option is passed over", typed: "europe/br", index: 20 },
                { tag: "far down the list", typed: "p", index: 63 },
                { tag: "a space and digits", typed: "zone 4", index: 43 }
            ];
        }

        function test_typingJumpsToTheFirstMatch(data) {
            const select = makeSelect({ options: root.zones, value: "zone-3" });
            openList(select);
            for (const letter of data.typed)
                keyClick(letter);
            const expected = data.index >= 0 ? data.index : 3;
            compare(select.optionList.currentIndex, expected);
            verify(rowInView(select, expected));
            keyClick(Qt.Key_Return);
            compare(changeSpy.count, 1);
            compare(changeSpy.signalArguments[0][0], root.zones[expected].value);
            tryCompare(select.popup, "visible", false);
        }

        function test_typingOnTheClosedTriggerOpensAtTheMatch() {
            const select = makeSelect({ options: root.zones, value: "zone-3" });
            select.forceActiveFocus(Qt.TabFocusReason);
            keyClick("p");
            tryCompare(select.popup, "opened", true);
            compare(select.optionList.currentIndex, 63);
            verify(rowInView(select, 63));
            compare(changeSpy.count, 0, "nothing chosen until the user says so");
        }

        function test_aPauseStartsANewSearch() {
            const select = makeSelect({ options: root.zones, value: "zone-3" });
            openList(select);
            keyClick("e");
            compare(select.optionList.currentIndex, 20);
            wait(select.typeAheadPause + 200);
            keyClick("p");
            compare(select.optionList.currentIndex, 63, "p alone, not ep");
        }

        function test_disabledDoesNotOpen() {
            const select = makeSelect({ options: root.behaviours, enabled: false });
            mouseClick(select);
            wait(50);
            verify(!select.popup.visible);
        }
    }
}
