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
            property alias toggle: toggle
            property alias input: input
            property alias select: select
            width: 400
            height: 300
            Button {
                id: button
                x: 20
                y: 20
                text: "Add Break"
            }
            Toggle {
                id: toggle
                x: 20
                y: 80
            }
            Input {
                id: input
                x: 20
                y: 120
            }
            Select {
                id: select
                x: 20
                y: 180
                options: [{ value: "a", label: "A" }]
            }
        }
    }

    TestCase {
        name: "FocusRing"
        when: windowShown

        // WCAG 2's relative luminance and contrast ratio.
        function luminance(colour) {
            const linear = channel => channel <= 0.04045 ? channel / 12.92 : Math.pow((channel + 0.055) / 1.055, 2.4);
            return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
        }

        function contrast(first, second) {
            const a = luminance(first);
            const b = luminance(second);
            return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
        }

        function ringOf(control) {
            for (const holder of [control.background, control.handle]) {
                if (!holder)
                    continue;
                for (let i = 0; i < holder.children.length; ++i) {
                    if (holder.children[i].ringColor !== undefined)
                        return holder.children[i];
                }
            }
            return null;
        }

        function makeWindow(dark) {
            const window = createTemporaryObject(windowComponent, root, { dark: dark });
            window.show();
            window.requestActivate();
            tryVerify(() => window.active && window.activeFocusItem !== null, 5000, "the window takes the keyboard");
            return window;
        }

        // The surfaces the program puts focusable controls on: pages and dialogs, cards, the open Select.
        function test_ringStandsOutAgainstItsSurroundings_data() {
            const rows = [];
            for (const dark of [false, true]) {
                const palette = dark ? Theme.dark : Theme.light;
                for (const surface of ["background", "card", "popover"]) {
                    for (const control of ["button", "toggle", "input", "select"])
                        rows.push({ tag: (dark ? "dark " : "light ") + control + " on " + surface, dark: dark,
                                    surface: palette[surface], control: control });
                }
            }
            return rows;
        }

        function test_ringStandsOutAgainstItsSurroundings(data) {
            const window = makeWindow(data.dark);
            const control = window[data.control];
            control.forceActiveFocus(Qt.TabFocusReason);
            const ring = ringOf(control);
            verify(ring, "a ring");
            tryVerify(() => ring.visible, 1000, "shown on keyboard focus");
            const outside = contrast(ring.ringColor, data.surface);
            verify(outside >= 3, "against the surface " + outside.toFixed(2));
            // Inside, the ring borders its gap, which keeps it off the control's own fill.
            verify(ring.gap > 0, "a gap between ring and control");
            const inside = contrast(ring.ringColor, ring.gapColor);
            verify(inside >= 3, "against its gap " + inside.toFixed(2));
        }

        function test_eachButtonVariantShowsItsRing_data() {
            return [
                { tag: "light primary", dark: false, variant: Button.Variant.Primary },
                { tag: "light destructive", dark: false, variant: Button.Variant.Destructive },
                { tag: "light secondary", dark: false, variant: Button.Variant.Secondary },
                { tag: "dark primary", dark: true, variant: Button.Variant.Primary },
                { tag: "dark outline", dark: true, variant: Button.Variant.Outline },
                { tag: "dark ghost", dark: true, variant: Button.Variant.Ghost }
            ];
        }

        // Where the ring meets the button: its gap when it has one, else the button's own fill.
        function test_eachButtonVariantShowsItsRing(data) {
            const window = makeWindow(data.dark);
            window.button.variant = data.variant;
            window.button.forceActiveFocus(Qt.TabFocusReason);
            const ring = ringOf(window.button);
            tryVerify(() => ring.visible, 1000);
            const neighbour = ring.gap > 0 ? ring.gapColor : window.button.fillColor;
            const ratio = contrast(ring.ringColor, neighbour);
            verify(ratio >= 3, "ring against what it touches " + ratio.toFixed(2));
        }
    }
}
