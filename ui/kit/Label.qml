// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// Text naming a control. Give it the Toggle it names (`control`) so it dims while that Toggle is disabled.
T.Label {
    id: label

    property Item control: null
    readonly property bool controlDisabled: label.control !== null && !label.control.enabled

    color: Theme.colorsFor(Window.window).foreground
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSm.size
    font.weight: Theme.weightMedium
    lineHeightMode: Text.FixedHeight
    lineHeight: font.pixelSize
    opacity: controlDisabled ? 0.7 : 1

    HoverHandler {
        cursorShape: label.controlDisabled ? Qt.ForbiddenCursor : Qt.ArrowCursor
    }
}
