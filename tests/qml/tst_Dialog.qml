// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    id: root
    width: 800
    height: 600

    Flickable {
        id: page
        anchors.fill: parent
        contentHeight: 3000
    }

    Component {
        id: dialogComponent
        Dialog {
            title: "Edit Break"
            description: "Change the break."
            // The caller closes it, as every use does.
            onClose: isOpen = false
        }
    }

    Component {
        id: silentCallerComponent
        Dialog {
            title: "Edit Break"
        }
    }

    SignalSpy {
        id: closeSpy
        signalName: "close"
    }

    TestCase {
        name: "Dialog"
        when: windowShown

        function openDialog() {
            const dialog = createTemporaryObject(dialogComponent, root, { isOpen: true });
            closeSpy.clear();
            closeSpy.target = dialog;
            tryCompare(dialog.closeButton, "visible", true);
            waitForRendering(root);
            return dialog;
        }

        function test_escapeAsksToClose() {
            const dialog = openDialog();
            keyClick(Qt.Key_Escape);
            compare(closeSpy.count, 1);
            verify(!dialog.isOpen);
        }

        function test_closeButtonAsksToClose() {
            const dialog = openDialog();
            mouseClick(dialog.closeButton);
            compare(closeSpy.count, 1);
            verify(!dialog.isOpen);
        }

        function test_backdropClickKeepsItOpen() {
            const dialog = openDialog();
            mouseClick(root, 10, 10);
            mouseClick(root, root.width - 10, root.height - 10);
            compare(closeSpy.count, 0);
            verify(dialog.isOpen);
            verify(dialog.closeButton.visible);
        }

        function test_closedDialogDoesNotListen() {
            const dialog = openDialog();
            dialog.isOpen = false;
            tryCompare(dialog.closeButton, "visible", false);
            keyClick(Qt.Key_Escape);
            compare(closeSpy.count, 0);
        }

        function test_pageScrollsOnlyWhileClosed() {
            const dialog = openDialog();
            page.contentY = 0;
            mouseWheel(root, 20, 20, 0, -360);
            wait(50);
            compare(page.contentY, 0);
            dialog.isOpen = false;
            tryCompare(dialog.closeButton, "visible", false);
            mouseWheel(root, 20, 20, 0, -360);
            tryVerify(() => page.contentY > 0);
        }

        function test_itNeverClosesItself() {
            const dialog = createTemporaryObject(silentCallerComponent, root, { isOpen: true });
            closeSpy.clear();
            closeSpy.target = dialog;
            tryCompare(dialog.closeButton, "visible", true);
            keyClick(Qt.Key_Escape);
            mouseClick(dialog.closeButton);
            compare(closeSpy.count, 2);
            verify(dialog.isOpen);
            verify(dialog.closeButton.visible);
        }
    }
}
