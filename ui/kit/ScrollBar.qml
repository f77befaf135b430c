// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// The page-wide scrollbar: a thin thumb on a transparent track.
T.ScrollBar {
    id: control

    readonly property ThemePalette colors: Theme.colorsFor(Window.window)

    implicitWidth: orientation === Qt.Vertical ? Theme.scrollBarSize : implicitContentWidth
    implicitHeight: orientation === Qt.Horizontal ? Theme.scrollBarSize : implicitContentHeight
    padding: 0
    hoverEnabled: true
    minimumSize: orientation === Qt.Vertical ? Math.min(1, 24 / Math.max(1, height))
                                             : Math.min(1, 24 / Math.max(1, width))
    visible: policy === T.ScrollBar.AlwaysOn || (policy === T.ScrollBar.AsNeeded && size < 1)

    contentItem: Rectangle {
        implicitWidth: Theme.scrollBarSize
        implicitHeight: Theme.scrollBarSize
        radius: 8
        color: control.hovered || control.pressed ? control.colors.mutedForeground : control.colors.border
        Behavior on color { ColorFade {} }
    }
}
