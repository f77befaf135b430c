// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// Colours, type, radii, shadows and motion shared by every window.
// A window is dark when its root (the Window) has `dark: true`; widgets ask `colorsFor(Window.window)`.
QtObject {
    id: theme

    readonly property ThemePalette light: ThemePalette {
        dark: false
        background: "#fdfdfd"
        foreground: "#171717"
        card: "#ffffff"
        cardForeground: "#171717"
        popover: "#ffffff"
        popoverForeground: "#171717"
        primary: "#171717"
        primaryForeground: "#fdfdfd"
        secondary: "#f4f4f5"
        secondaryForeground: "#171717"
        mutedForeground: "#71717a"
        accent: "#f4f4f5"
        accentForeground: "#171717"
        destructive: "#ef4444"
        destructiveForeground: "#fdfdfd"
        border: "#e4e4e7"
        input: "#e4e4e7"
        ring: "#171717"
    }

    readonly property ThemePalette dark: ThemePalette {
        dark: true
        background: "#09090b"
        foreground: "#fafafa"
        card: "#09090b"
        cardForeground: "#fafafa"
        popover: "#09090b"
        popoverForeground: "#fafafa"
        primary: "#fafafa"
        primaryForeground: "#09090b"
        secondary: "#27272a"
        secondaryForeground: "#fafafa"
        mutedForeground: "#a1a1aa"
        accent: "#27272a"
        accentForeground: "#fafafa"
        destructive: "#7f1d1d"
        destructiveForeground: "#fafafa"
        border: "#27272a"
        input: "#27272a"
        ring: "#d4d4d8"
    }

    // The window's `dark` flag is read here, so a binding that calls this follows it.
    function colorsFor(window) {
        return window && window.dark === true ? dark : light;
    }

    function withAlpha(color, alpha) {
        return Qt.rgba(color.r, color.g, color.b, color.a * alpha);
    }

    // Fixed colours, the same in both variants. The OKLCH ones are converted with Björn Ottosson's OKLab
    // matrices to linear sRGB, clipped to [0, 1] (emerald's red and blue's blue fall outside the gamut),
    // then encoded with the sRGB transfer curve and rounded to 8 bits.
    readonly property color popupPanel: "#121212"
    readonly property color white: "#ffffff"
    readonly property color emerald: "#00bc7d" // OKLCH(69.6 % 0.17 162.48)
    readonly property color blue: "#51a2ff" // OKLCH(70.7 % 0.165 254.624)
    readonly property color red: "#fb2c36" // OKLCH(63.7 % 0.237 25.331)
    readonly property color lightRed: "#ff6467" // OKLCH(70.4 % 0.191 22.216)

    // Radii.
    readonly property real radius: 8
    readonly property real radiusSmall: radius - 4
    readonly property real radiusMedium: radius - 2
    readonly property real radiusLarge: radius
    readonly property real radiusExtraLarge: 12

    // Shadows: black layers of x, y, blur, spread and opacity.
    readonly property var shadowSmall: [{ x: 0, y: 1, blur: 3, spread: 0, opacity: 0.1 },
                                        { x: 0, y: 1, blur: 2, spread: -1, opacity: 0.1 }]
    readonly property var shadowMedium: [{ x: 0, y: 4, blur: 6, spread: -1, opacity: 0.1 },
                                         { x: 0, y: 2, blur: 4, spread: -2, opacity: 0.1 }]
    readonly property var shadowLarge: [{ x: 0, y: 10, blur: 15, spread: -3, opacity: 0.1 },
                                        { x: 0, y: 4, blur: 6, spread: -4, opacity: 0.1 }]
    readonly property var shadowExtraLarge: [{ x: 0, y: 25, blur: 50, spread: -12, opacity: 0.25 }]
    readonly property var imageDropShadow: ({ x: 0, y: 1, blur: 2, opacity: 0.15 })

    // Type. Qt takes one family name, so the first installed one of the interface font list is used.
    readonly property var fontFamilies: ["Segoe UI", "Roboto", "Helvetica Neue", "Noto Sans", "Arial"]
    readonly property string fontFamily: firstInstalled(fontFamilies, "sans-serif")
    // Emoji are set in a colour emoji font named outright: left to fallback, Qt asks fontconfig about
    // family after family (a good part of the first frame's time) and may settle on a plain symbol font.
    readonly property var emojiFontFamilies: ["Segoe UI Emoji", "Apple Color Emoji", "Noto Color Emoji"]
    readonly property string emojiFontFamily: firstInstalled(emojiFontFamilies, fontFamily)
    readonly property var installedFontFamilies: Qt.fontFamilies()

    function firstInstalled(families, otherwise) {
        for (const family of families) {
            if (installedFontFamilies.indexOf(family) >= 0)
                return family;
        }
        return otherwise;
    }

    readonly property real rootSize: 16
    readonly property real baseLineHeight: 1.5
    readonly property var textXs: ({ size: 12, line: 16 })
    readonly property var textSm: ({ size: 14, line: 20 })
    readonly property var textBase: ({ size: 16, line: 24 })
    readonly property var textLg: ({ size: 18, line: 28 })
    readonly property var textXl: ({ size: 20, line: 28 })
    readonly property var text3xl: ({ size: 30, line: 36 })
    readonly property var text4xl: ({ size: 36, line: 40 })
    readonly property var text5xl: ({ size: 48, line: 48 })
    readonly property var text7xl: ({ size: 72, line: 72 })
    readonly property int weightLight: Font.Light
    readonly property int weightNormal: Font.Normal
    readonly property int weightMedium: Font.Medium
    readonly property int weightSemibold: Font.DemiBold
    readonly property int weightBold: Font.Bold
    // Letter spacing in em; multiply by the pixel size.
    readonly property real trackingTighter: -0.05
    readonly property real trackingTight: -0.025
    readonly property real trackingWider: 0.05

    readonly property var widths: [320, 384, 448, 512, 768, 896]
    readonly property real breakpointSmall: 640
    readonly property real breakpointMedium: 768
    readonly property real layoutUnit: 4

    // Focus rings.
    readonly property real ringWidth: 2
    readonly property real ringGap: 2
    // How far a ring reaches outside its control.
    readonly property real ringReach: ringWidth + ringGap

    // Motion.
    readonly property int colorDuration: 150
    readonly property var standardCurve: [0.4, 0, 0.2, 1, 1, 1]
    readonly property int pulseDuration: 2000
    readonly property var pulseCurve: [0.4, 0, 0.6, 1, 1, 1]
    readonly property int entranceDuration: 150
    readonly property var entranceCurve: [0, 0, 0.2, 1, 1, 1]

    // Scrollbars.
    readonly property real scrollBarSize: 6
}
