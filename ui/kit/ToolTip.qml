// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import "Placement.js" as Placement

// A control's tooltip in the popover's colours. It opens under its control, or above it, or beside it when
// the window's edge would cut it there.
T.ToolTip {
    id: tip

    readonly property ThemePalette colors: Theme.colorsFor(parent ? parent.Window.window : null)
    readonly property real gap: 4
    readonly property real edge: 4

    function place() {
        const anchor = parent;
        const origin = anchor.mapToItem(null, 0, 0);
        const room = Qt.size(anchor.Window.width, anchor.Window.height);
        const vertical = Placement.across(origin.y, origin.y + anchor.height, height, gap, edge, room.height);
        if (vertical.fits) {
            x = Placement.along(origin.x, origin.x + anchor.width, width, edge, room.width);
            y = vertical.offset;
        } else {
            x = Placement.across(origin.x, origin.x + anchor.width, width, gap, edge, room.width).offset;
            y = Placement.along(origin.y, origin.y + anchor.height, height, edge, room.height);
        }
    }

    onAboutToShow: place()

    // The template has no size of its own: without these it is drawn as bare text.
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight + topPadding + bottomPadding)

    delay: 500
    padding: 6
    leftPadding: 8
    rightPadding: 8
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textXs.size

    contentItem: Text {
        text: tip.text
        font: tip.font
        color: tip.colors.popoverForeground
    }

    background: Rectangle {
        radius: Theme.radiusSmall
        color: tip.colors.popover
        border.width: 1
        border.color: tip.colors.border

        BoxShadow {
            layers: Theme.shadowMedium
            radius: parent.radius
        }
    }
}
