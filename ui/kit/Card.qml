// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// A bordered panel; its parts (CardHeader, CardContent, CardFooter) stack from the top.
Rectangle {
    id: card

    default property alias content: column.data
    property var shadow: Theme.shadowSmall
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    radius: Theme.radiusExtraLarge
    color: colors.card
    border.width: 1
    border.color: colors.border

    BoxShadow {
        layers: card.shadow
        radius: card.radius
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0
    }
}
