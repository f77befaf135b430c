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

    // Content taller than the window, with a footer that must stay in view.
    Component {
        id: longDialogComponent
        Dialog {
            property alias lastLine: lastLine
            property alias middleLine: middleLine
            title: "Edit Break"
            onClose: isOpen = false
            footer: Component {
                Rectangle {
                    objectName: "footer"
                    implicitHeight: 40
                    color: "green"
                }
            }
            Rectangle {
                implicitHeight: 700
                implicitWidth: 100
                color: "grey"
            }
            Text {
                id: middleLine
                text: "Middle"
            }
            Rectangle {
                implicitHeight: 700
                implicitWidth: 100
                color: "grey"
            }
            Text {
                id: lastLine
                text: "Last"
            }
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

        // Whether `item` lies wholly inside the window and inside the dialog's panel.
        function shownWhole(dialog, item) {
            const top = item.mapToItem(null, 0, 0).y;
            const panel = dialog.popup.background.mapToItem(null, 0, 0).y;
            return top >= Math.max(0, panel) && top + item.height <= Math.min(root.height, panel + dialog.popup.height);
        }

        function scrollerOf(item) {
            let scroller = item.parent;
            while (scroller && scroller.contentY === undefined)
                scroller = scroller.parent;
            return scroller;
        }

        // Whether `item` lies wholly in the part of the content that shows.
        function inScrolledView(item) {
            const scroller = scrollerOf(item);
            const top = item.mapToItem(scroller, 0, 0).y;
            return top >= 0 && top + item.height <= scroller.height;
        }

        function test_theFooterStaysInViewWhileTheContentScrolls() {
            const dialog = createTemporaryObject(longDialogComponent, root, { isOpen: true });
            tryCompare(dialog.closeButton, "visible", true);
            waitForRendering(root);
            const footer = findChild(dialog.popup.contentItem, "footer");
            verify(footer && footer.visible);
            verify(shownWhole(dialog, footer), "the footer shows at the start");
            verify(!inScrolledView(dialog.lastLine), "the content is taller than the panel");

            const scroller = scrollerOf(dialog.lastLine);
            scroller.scrollTo(scroller.lastY);
            verify(inScrolledView(dialog.lastLine), "scrolled to the end");
            verify(shownWhole(dialog, footer), "the footer still shows");
            verify(footer.mapToItem(null, 0, 0).y >= dialog.lastLine.mapToItem(null, 0, dialog.lastLine.height).y,
                   "under the content");
        }

        function test_revealScrollsAPartIntoView_data() {
            return [{ tag: "down to the middle", from: 0, line: "middleLine" },
                    { tag: "back up to the middle", from: 5000, line: "middleLine" },
                    { tag: "down to the end", from: 0, line: "lastLine" }];
        }

        function test_revealScrollsAPartIntoView(data) {
            const dialog = createTemporaryObject(longDialogComponent, root, { isOpen: true });
            tryCompare(dialog.closeButton, "visible", true);
            const line = dialog[data.line];
            scrollerOf(line).scrollTo(data.from);
            verify(!inScrolledView(line));
            dialog.reveal(line);
            const scroller = scrollerOf(line);
            verify(inScrolledView(line), "at " + line.mapToItem(scroller, 0, 0).y + " of " + scroller.height + ", scrolled " + scroller.contentY);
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
