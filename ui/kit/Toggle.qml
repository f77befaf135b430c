// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T

// An on/off switch that keeps no state: it shows `pressed` and asks its caller for the opposite on a click.
T.Control {
    id: control

    property bool pressed: false
    signal pressedChange(bool value)

    // Read by the window, which shows the not-allowed cursor over it while disabled: a disabled item has no
    // say over the cursor in Qt Quick.
    readonly property bool forbiddenCursorWhenDisabled: true
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)

    function activate() {
        if (enabled)
            pressedChange(!pressed);
    }

    implicitWidth: 44
    implicitHeight: 24
    padding: 0
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5

    // Qt 6.4 has no switch role; a checkable check box is how Qt's own switch presents itself.
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: pressed
    Accessible.onPressAction: activate()
    Accessible.onToggleAction: activate()

    Keys.onSpacePressed: activate()

    background: Rectangle {
        radius: height / 2
        color: control.pressed ? control.colors.primary : control.colors.input
        Behavior on color { ColorFade {} }

        FocusRing {
            visible: control.visualFocus
            radius: parent.radius
        }
    }

    contentItem: Item {
        Rectangle {
            id: thumb
            width: 20
            height: 20
            radius: 10
            y: 2
            x: control.pressed ? 22 : 2
            color: control.colors.background
            Behavior on x {
                NumberAnimation {
                    duration: Theme.colorDuration
                    easing.type: Easing.BezierSpline
                    easing.bezierCurve: Theme.standardCurve
                }
            }

            BoxShadow {
                layers: Theme.shadowLarge
                radius: thumb.radius
            }
        }
    }

    TapHandler {
        onTapped: {
            control.forceActiveFocus(Qt.MouseFocusReason);
            control.activate();
        }
    }

    // Enabled only while hovered, as a button's. A caller that turns `hoverEnabled` off takes the switch out
    // of the window's hover round altogether.
    HoverHandler {
        enabled: control.hovered
        cursorShape: Qt.PointingHandCursor
    }
}
