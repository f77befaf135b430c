// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Restova.Kit

Item {
    width: 300
    height: 120

    Icon {
        id: icon
        y: 80
    }

    Row {
        id: row
    }

    Component {
        id: iconComponent
        Icon {
            size: 64
            color: "#ff0000"
        }
    }

    TestCase {
        name: "Icon"
        when: windowShown

        function test_unknownNamesDrawTheCup_data() {
            return [
                { tag: "break pictogram", name: "Footprints", shown: "Footprints" },
                { tag: "interface pictogram", name: "trash-2", shown: "trash-2" },
                { tag: "unknown", name: "Teapot", shown: "Coffee" },
                { tag: "empty", name: "", shown: "Coffee" },
                { tag: "case matters", name: "eye", shown: "Coffee" },
                { tag: "not an own property", name: "toString", shown: "Coffee" }
            ];
        }

        function test_unknownNamesDrawTheCup(data) {
            icon.name = data.name;
            compare(icon.shownName, data.shown);
        }

        function test_drawsInItsColourAndTheCupForUnknownNames() {
            const cup = createTemporaryObject(iconComponent, row, { name: "Coffee" });
            const unknown = createTemporaryObject(iconComponent, row, { name: "Teapot" });
            const eye = createTemporaryObject(iconComponent, row, { name: "Eye" });
            // A canvas paints in its own time after it is shown.
            tryVerify(() => grabImage(unknown).equals(grabImage(cup)) && !grabImage(eye).equals(grabImage(cup)));
            const cupImage = grabImage(cup);
            // Over the white window every pixel is a shade of the stroke colour.
            let strokePixels = 0;
            for (let x = 0; x < cupImage.width; ++x) {
                for (let y = 0; y < cupImage.height; ++y) {
                    compare(cupImage.red(x, y), 255);
                    compare(cupImage.green(x, y), cupImage.blue(x, y));
                    if (cupImage.green(x, y) === 0)
                        ++strokePixels;
                }
            }
            verify(strokePixels > 100, "solid stroke pixels: " + strokePixels);
        }
    }
}
