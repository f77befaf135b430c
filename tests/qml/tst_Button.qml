// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    id: root
    width: 400
    height: 200

    Component {
        id: buttonComponent
        Button {
            text: "Add Break"
        }
    }

    Component {
        id: iconButtonComponent
        IconButton {
            iconName: "pencil"
        }
    }

    SignalSpy {
        id: clickSpy
        signalName: "clicked"
    }

    TestCase {
        name: "Button"
        when: windowShown

        function test_keysPressAFocusedButton_data() {
            const rows = [];
            for (const key of [{ name: "Space", code: Qt.Key_Space }, { name: "Return", code: Qt.Key_Return },
                               { name: "Enter", code: Qt.Key_Enter }]) {
                rows.push({ tag: key.name + " on a button", key: key.code, component: buttonComponent });
                rows.push({ tag: key.name + " on an icon button", key: key.code, component: iconButtonComponent });
            }
            return rows;
        }

        function test_keysPressAFocusedButton(data) {
            const button = createTemporaryObject(data.component, root);
            clickSpy.clear();
            clickSpy.target = button;
            button.forceActiveFocus(Qt.TabFocusReason);
            verify(button.activeFocus);
            keyClick(data.key);
            compare(clickSpy.count, 1);
        }

        readonly property ThemePalette colors: Theme.light

        function test_variantColours_data() {
            return [
                { tag: "primary", variant: Button.Variant.Primary, fill: colors.primary, text: colors.primaryForeground, border: 0 },
                { tag: "secondary", variant: Button.Variant.Secondary, fill: colors.secondary, text: colors.secondaryForeground,
                  border: 0 },
                { tag: "outline", variant: Button.Variant.Outline, fill: colors.background, text: colors.foreground, border: 1 },
                { tag: "ghost", variant: Button.Variant.Ghost, fill: Theme.withAlpha(colors.accent, 0), text: colors.foreground,
                  border: 0 },
                { tag: "destructive", variant: Button.Variant.Destructive, fill: colors.destructive,
                  text: colors.destructiveForeground, border: 0 },
                { tag: "destructive ghost", variant: Button.Variant.DestructiveGhost, fill: Theme.withAlpha(colors.destructive, 0),
                  text: colors.destructive, border: 0 }
            ];
        }

        function test_variantColours(data) {
            for (const component of [buttonComponent, iconButtonComponent]) {
                const button = createTemporaryObject(component, root, { variant: data.variant });
                verify(Qt.colorEqual(button.fillColor, data.fill), "fill " + button.fillColor);
                verify(Qt.colorEqual(button.contentColor, data.text), "text " + button.contentColor);
                compare(button.background.border.width, data.border);
            }
        }

        function test_defaultVariants() {
            const button = createTemporaryObject(buttonComponent, root);
            compare(button.variant, Button.Variant.Primary);
            const iconButton = createTemporaryObject(iconButtonComponent, root);
            compare(iconButton.variant, IconButton.Variant.Ghost);
        }

        // A name the kit does not have is refused, not drawn as some other variant or size without a word.
        function test_misspeltNamesAreRefused_data() {
            return [
                { tag: "button variant", type: "Button", line: "variant: Button.Variant.Outlined" },
                { tag: "button size", type: "Button", line: "size: Button.Size.Huge" },
                { tag: "icon button variant", type: "IconButton", line: "variant: IconButton.Variant.Plain" },
                { tag: "icon button size", type: "IconButton", line: "size: IconButton.Size.Icon" }
            ];
        }

        function test_misspeltNamesAreRefused(data) {
            ignoreWarning(new RegExp("Unable to assign \\[undefined\\] to int$"));
            const button = createTemporaryQmlObject("import Restova.Kit; " + data.type + " { " + data.line + " }", root);
            verify(button !== null);
        }

        function test_buttonSizes_data() {
            return [
                { tag: "small", size: Button.Size.Small, height: 36, sidePadding: 12, endPadding: 0 },
                { tag: "medium", size: Button.Size.Medium, height: 40, sidePadding: 16, endPadding: 8 },
                { tag: "large", size: Button.Size.Large, height: 44, sidePadding: 32, endPadding: 0 },
                { tag: "icon", size: Button.Size.Icon, height: 40, width: 40, sidePadding: 0, endPadding: 0 }
            ];
        }

        function test_buttonSizes(data) {
            const button = createTemporaryObject(buttonComponent, root, { size: data.size });
            compare(button.implicitHeight, data.height);
            compare(button.leftPadding, data.sidePadding);
            compare(button.rightPadding, data.sidePadding);
            compare(button.topPadding, data.endPadding);
            compare(button.bottomPadding, data.endPadding);
            if (data.width !== undefined)
                compare(button.implicitWidth, data.width);
            else
                compare(button.implicitWidth, button.implicitContentWidth + 2 * data.sidePadding);
        }

        function test_defaultButtonSizeIsMedium() {
            const button = createTemporaryObject(buttonComponent, root);
            compare(button.implicitHeight, 40);
            compare(button.leftPadding, 16);
            compare(button.topPadding, 8);
        }

        function test_iconButtonSizes_data() {
            return [
                { tag: "small", size: IconButton.Size.Small, side: 32 },
                { tag: "medium", size: IconButton.Size.Medium, side: 40 },
                { tag: "large", size: IconButton.Size.Large, side: 48 }
            ];
        }

        function test_iconButtonSizes(data) {
            const button = createTemporaryObject(iconButtonComponent, root, { size: data.size });
            compare(button.implicitWidth, data.side);
            compare(button.implicitHeight, data.side);
            const plain = createTemporaryObject(iconButtonComponent, root);
            compare(plain.implicitWidth, 40);
        }
    }
}
