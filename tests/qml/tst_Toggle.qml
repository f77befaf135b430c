// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    width: 200
    height: 100

    Component {
        id: toggleComponent
        Toggle {}
    }

    SignalSpy {
        id: spy
        signalName: "pressedChange"
    }

    TestCase {
        name: "Toggle"
        when: windowShown

        function init() {
            spy.clear();
        }

        function test_reportsTheOppositeAndKeepsItsState_data() {
            return [{ tag: "off", pressed: false }, { tag: "on", pressed: true }];
        }

        function test_reportsTheOppositeAndKeepsItsState(data) {
            const toggle = createTemporaryObject(toggleComponent, parent, { pressed: data.pressed });
            spy.target = toggle;
            for (let click = 1; click <= 3; ++click) {
                mouseClick(toggle);
                compare(spy.count, click);
                compare(spy.signalArguments[click - 1][0], !data.pressed);
                compare(toggle.pressed, data.pressed, "without the caller the shown state stays");
            }
        }

        function test_followsTheCaller() {
            const toggle = createTemporaryObject(toggleComponent, parent);
            spy.target = toggle;
            toggle.pressedChange.connect(value => toggle.pressed = value);
            mouseClick(toggle);
            verify(toggle.pressed);
            mouseClick(toggle);
            verify(!toggle.pressed);
            compare(spy.signalArguments.map(args => args[0]), [true, false]);
        }

        function test_keyboardSpaceAsksToo() {
            const toggle = createTemporaryObject(toggleComponent, parent);
            spy.target = toggle;
            toggle.forceActiveFocus();
            keyClick(Qt.Key_Space);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], true);
        }

        function test_disabledAsksNothing() {
            const toggle = createTemporaryObject(toggleComponent, parent, { enabled: false });
            spy.target = toggle;
            mouseClick(toggle);
            compare(spy.count, 0);
        }

        function test_presentsItselfAsACheckableControl() {
            const toggle = createTemporaryObject(toggleComponent, parent, { pressed: true });
            compare(toggle.Accessible.role, Accessible.CheckBox);
            verify(toggle.Accessible.checkable);
            verify(toggle.Accessible.checked);
            toggle.pressed = false;
            verify(!toggle.Accessible.checked);
        }
    }
}
