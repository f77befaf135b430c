// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// What Button and IconButton share: the variants' colours, the corners, the focus ring and the fades.
Pressable {
    id: control

    // Named, so that a misspelt variant is undefined, which the property refuses, rather than a fallback.
    enum Variant { Primary, Secondary, Outline, Ghost, Destructive, DestructiveGhost }

    property int variant: ButtonBase.Variant.Primary
    property string iconName: ""
    property real iconSize: 16
    property real radius: Theme.radiusMedium
    // Names the button under the pointer and for assistive technology; an IconButton's usual name.
    property string toolTip: ""
    // Null while the button has no tooltip.
    readonly property ToolTip toolTipPopup: tipLoader.item
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    // What outline and ghost buttons take from their surroundings.
    property color inheritedColor: colors.foreground
    readonly property bool pointed: hovered && enabled
    readonly property color fillColor: {
        switch (variant) {
        case ButtonBase.Variant.Secondary:
            return solidFill(colors.secondary, 0.8);
        case ButtonBase.Variant.Outline:
            return pointed ? colors.accent : colors.background;
        case ButtonBase.Variant.Ghost:
            return pointed ? colors.accent : Theme.withAlpha(colors.accent, 0);
        case ButtonBase.Variant.Destructive:
            return solidFill(colors.destructive, 0.9);
        case ButtonBase.Variant.DestructiveGhost:
            return Theme.withAlpha(colors.destructive, pointed ? 0.1 : 0);
        default:
            return solidFill(colors.primary, 0.9);
        }
    }
    readonly property color textColor: {
        switch (variant) {
        case ButtonBase.Variant.Secondary:
            return colors.secondaryForeground;
        case ButtonBase.Variant.Outline:
        case ButtonBase.Variant.Ghost:
            return pointed ? colors.accentForeground : inheritedColor;
        case ButtonBase.Variant.Destructive:
            return colors.destructiveForeground;
        case ButtonBase.Variant.DestructiveGhost:
            return colors.destructive;
        default:
            return colors.primaryForeground;
        }
    }
    property color contentColor: textColor

    // A solid variant's fill, a little see-through under the pointer.
    function solidFill(color, pointedAlpha) {
        return pointed ? Theme.withAlpha(color, pointedAlpha) : color;
    }

    Behavior on contentColor { ColorFade {} }

    hoverEnabled: true
    Accessible.name: toolTip !== "" ? toolTip : text
    opacity: enabled ? 1 : 0.5
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSm.size
    font.weight: Theme.weightMedium

    background: Rectangle {
        radius: control.radius
        color: control.fillColor
        border.width: control.variant === ButtonBase.Variant.Outline ? 1 : 0
        border.color: control.colors.input
        Behavior on color { ColorFade {} }

        FocusRing {
            visible: control.visualFocus
            radius: control.radius
        }
    }

    // Enabled only while hovered: at every frame it draws, the window hands the pointer to each enabled hover
    // handler, and the control's own hovering already tells when the hand is due.
    HoverHandler {
        enabled: control.hovered
        cursorShape: Qt.PointingHandCursor
    }

    // Made only for a button that has a tooltip: most have none, and a tooltip's items are many.
    Loader {
        id: tipLoader
        active: control.toolTip !== ""
        sourceComponent: ToolTip {
            parent: control
            // Also for a keyboard user, whom the tooltip tells what a pictogram alone means.
            visible: control.hovered || control.visualFocus
            text: control.toolTip
        }
    }
}
