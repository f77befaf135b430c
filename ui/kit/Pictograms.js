// SPDX-License-Identifier: GPL-3.0-or-later
.pragma library

// Restova's own stroke drawings on a 24 x 24 grid, one SVG path string per stroke group.
// The break pictograms carry the names a break's `icon` field uses; the interface ones are lower case.

function circle(cx, cy, r) {
    return "M" + (cx - r) + " " + cy + " a" + r + " " + r + " 0 1 0 " + (2 * r) + " 0 a" + r + " " + r + " 0 1 0 "
        + (-2 * r) + " 0";
}

const crescent = ["M20 14.5 A8.5 8.5 0 1 1 9.5 4 A6.5 6.5 0 0 0 20 14.5 Z"];

const drawings = {
    "Coffee": [
        "M4 10 H16 V15 A5 5 0 0 1 11 20 H9 A5 5 0 0 1 4 15 Z",
        "M16 11.5 H17.5 A2.75 2.75 0 0 1 17.5 17 H16",
        "M8 3 C7 4.5 9 5 8 6.5",
        "M12 3 C11 4.5 13 5 12 6.5"
    ],
    "Eye": [
        "M2 12 C5.5 5.5 18.5 5.5 22 12 C18.5 18.5 5.5 18.5 2 12 Z",
        circle(12, 12, 3)
    ],
    "Footprints": [
        "M6 3 C8 3 9 5 9 8 C9 10 8 11 8 13 H4 C4 11 3 10 3 8 C3 5 4 3 6 3 Z",
        "M4 16.5 V17.5 A2 2 0 0 0 8 17.5 V16.5",
        "M18 6 C16 6 15 8 15 11 C15 13 16 14 16 16 H20 C20 14 21 13 21 11 C21 8 20 6 18 6 Z",
        "M16 19.5 V20 A2 2 0 0 0 20 20 V19.5"
    ],
    "Move": [
        "M12 3 V21 M3 12 H21",
        "M9 6 L12 3 L15 6",
        "M9 18 L12 21 L15 18",
        "M6 9 L3 12 L6 15",
        "M18 9 L21 12 L18 15"
    ],
    "Users": [
        circle(9, 7.5, 3.5),
        "M2.5 20 V19 A5 5 0 0 1 7.5 14 H10.5 A5 5 0 0 1 15.5 19 V20",
        "M16 4.2 A3.5 3.5 0 0 1 16 10.8",
        "M18 14.3 A5 5 0 0 1 21.5 19 V20"
    ],
    "Moon": crescent,
    "Heart": [
        "M12 20 C10 18.8 3 14.5 3 8.8 A4.6 4.6 0 0 1 12 6.8 A4.6 4.6 0 0 1 21 8.8 C21 14.5 14 18.8 12 20 Z"
    ],
    "Bath": [
        "M2 12 H22 V15 A4 4 0 0 1 18 19 H6 A4 4 0 0 1 2 15 Z",
        "M6.5 19 L5.5 21 M17.5 19 L18.5 21",
        "M5 12 V6 A3 3 0 0 1 11 6 V7",
        "M9 9.5 H13"
    ],
    "activity": ["M22 12 H18 L15 20 L9 4 L6 12 H2"],
    "chart-column": [
        "M3 3 V18 A3 3 0 0 0 6 21 H21",
        "M8 17 V13",
        "M12.5 17 V7",
        "M17 17 V10.5"
    ],
    "check": ["M5 12.5 L9.5 17 L19.5 7"],
    "chevron-down": ["M6 9 L12 15 L18 9"],
    "chevron-up": ["M6 15 L12 9 L18 15"],
    "clock": [circle(12, 12, 9.5), "M12 6.5 V12 L15.5 14"],
    "hourglass": [
        "M5 3 H19",
        "M5 21 H19",
        "M7 3 C7 8 11 10 12 12 C13 14 17 16 17 21",
        "M17 3 C17 8 13 10 12 12 C11 14 7 16 7 21",
        "M9.5 18 H14.5"
    ],
    "layout-dashboard": [
        "M3 3 H10 V12 H3 Z",
        "M14 3 H21 V8 H14 Z",
        "M14 12 H21 V21 H14 Z",
        "M3 16 H10 V21 H3 Z"
    ],
    "maximize": [
        "M8 3 H5 A2 2 0 0 0 3 5 V8",
        "M16 3 H19 A2 2 0 0 1 21 5 V8",
        "M3 16 V19 A2 2 0 0 0 5 21 H8",
        "M21 16 V19 A2 2 0 0 1 19 21 H16"
    ],
    "monitor": [
        "M4 3 H20 A1 1 0 0 1 21 4 V15 A1 1 0 0 1 20 16 H4 A1 1 0 0 1 3 15 V4 A1 1 0 0 1 4 3 Z",
        "M12 16 V20 M8 20.5 H16"
    ],
    "moon": crescent,
    "pause": ["M6 4 H10 V20 H6 Z", "M14 4 H18 V20 H14 Z"],
    "pencil": ["M16.5 3.5 A2.12 2.12 0 0 1 19.5 6.5 L7 19 L3 20 L4 16 Z", "M14.5 5.5 L17.5 8.5"],
    "play": ["M7 4 V20 L20 12 Z"],
    "plus": ["M12 5 V19 M5 12 H19"],
    "settings": [
        "M9.87 5.12 L10.39 2.64 L13.61 2.64 L14.13 5.12 L15.36 5.63 L17.48 4.24 L19.76 6.52 L18.37 8.64 L18.88 9.87 "
            + "L21.36 10.39 L21.36 13.61 L18.88 14.13 L18.37 15.36 L19.76 17.48 L17.48 19.76 L15.36 18.37 L14.13 18.88 "
            + "L13.61 21.36 L10.39 21.36 L9.87 18.88 L8.64 18.37 L6.52 19.76 L4.24 17.48 L5.63 15.36 L5.12 14.13 "
            + "L2.64 13.61 L2.64 10.39 L5.12 9.87 L5.63 8.64 L4.24 6.52 L6.52 4.24 L8.64 5.63 Z",
        circle(12, 12, 3)
    ],
    "sun": [
        circle(12, 12, 4),
        "M19 12 L21.5 12 M16.95 16.95 L18.72 18.72 M12 19 L12 21.5 M7.05 16.95 L5.28 18.72 M5 12 L2.5 12 "
            + "M7.05 7.05 L5.28 5.28 M12 5 L12 2.5 M16.95 7.05 L18.72 5.28"
    ],
    "trash-2": [
        "M3 6 H21",
        "M8.5 6 V4 A1 1 0 0 1 9.5 3 H14.5 A1 1 0 0 1 15.5 4 V6",
        "M5 6 L6 20 A1 1 0 0 0 7 21 H17 A1 1 0 0 0 18 20 L19 6",
        "M10 11 V17 M14 11 V17"
    ],
    "volume-2": [
        "M11 5 L6 9 H3 V15 H6 L11 19 Z",
        "M15.5 8.5 A5 5 0 0 1 15.5 15.5",
        "M18.5 5.5 A9.2 9.2 0 0 1 18.5 18.5"
    ],
    "x": ["M18 6 L6 18 M6 6 L18 18"],
    "zap": ["M13 2 L4 14 H11 L10 22 L19 10 H12 Z"]
};

// Named once, in the table: a break pictogram's name starts with a capital, an interface one's does not.
const breakNames = Object.keys(drawings).filter(name => name[0] !== name[0].toLowerCase());
const interfaceNames = Object.keys(drawings).filter(name => name[0] === name[0].toLowerCase());

// An unknown name draws the cup, as a break whose `icon` holds an unknown name shows the coffee pictogram.
const fallbackName = "Coffee";

function resolvedName(name) {
    return Object.prototype.hasOwnProperty.call(drawings, name) ? name : fallbackName;
}

function strokes(name) {
    return drawings[resolvedName(name)];
}
