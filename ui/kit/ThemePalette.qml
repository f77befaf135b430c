// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// One variant of the colour roles; Theme holds a light and a dark one.
QtObject {
    required property bool dark
    required property color background
    required property color foreground
    required property color card
    required property color cardForeground
    required property color popover
    required property color popoverForeground
    required property color primary
    required property color primaryForeground
    required property color secondary
    required property color secondaryForeground
    required property color mutedForeground
    required property color accent
    required property color accentForeground
    required property color destructive
    required property color destructiveForeground
    required property color border
    required property color input
    required property color ring
}
