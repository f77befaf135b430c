// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
import Restova.Main

// The credit line and the support link under the cards.
ColumnLayout {
    id: footer

    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    readonly property string supportAddress: "https://restova.app/support"

    component FooterText: BodyText {
        muted: true
    }

    Layout.fillWidth: true
    spacing: 8

    FooterText {
        objectName: "creditLine"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: SettingsPageRules.creditLine(Program.now())
    }

    Row {
        Layout.alignment: Qt.AlignHCenter

        FooterText {
            text: "Buy me a coffee: "
        }
        FooterText {
            text: "☕️"
            font.family: Theme.emojiFontFamily
            // A space of the text's own font: the emoji font's is much wider.
            rightPadding: font.pixelSize / 4
        }
        FooterText {
            objectName: "supportLink"
            text: "Click here"
            font.weight: Theme.weightMedium
            color: linkHover.hovered ? footer.colors.primary : footer.colors.foreground
            Accessible.role: Accessible.Link
            Accessible.name: text
            Behavior on color { ColorFade {} }

            HoverHandler {
                id: linkHover
                cursorShape: Qt.PointingHandCursor
            }
            TapHandler {
                // Program.openUrl logs an address it cannot open; the page shows nothing.
                onTapped: Program.openUrl(footer.supportAddress)
            }
        }
        FooterText {
            text: "."
        }
    }
}
