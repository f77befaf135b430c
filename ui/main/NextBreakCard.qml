// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova
import Restova.Kit
// Its own module, for the C++ rules: a file does not see its module's C++ types otherwise.
import Restova.Main

// The countdown to the next break, or "PAUSED".
Card {
    id: card

    required property StatusStore status
    // "PAUSED" or the time left, as the live texts write it.
    required property string countdown
    required property string countdownNote
    readonly property QtObject nextBreak: nextBreakSource.row
    readonly property bool hasNext: nextBreak !== null

    color: Theme.withAlpha(colors.secondary, 0.5)
    border.width: 0
    shadow: []

    NextBreak {
        id: nextBreakSource
        status: card.status
    }

    CardHeader {
        spacing: 0

        CardDescription {
            text: "Your next break is in"
            color: card.colors.foreground
            font.weight: Theme.weightMedium
        }

        // Drawn smaller, whole, on a card narrower than it; read off the card, which the page sizes, so the
        // header's own layout never waits on it.
        CountdownText {
            objectName: "countdown"
            readonly property real fit: Math.min(1, (card.width - 48) / Math.max(1, implicitWidth))

            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: implicitHeight * fit
            transformOrigin: Item.TopLeft
            scale: fit
            text: card.countdown
            color: card.colors.foreground
            font.family: Theme.fontFamily
            font.pixelSize: Theme.text5xl.size
            font.weight: Theme.weightLight
            font.letterSpacing: Theme.trackingTight * Theme.text5xl.size
            lineHeight: Theme.text5xl.line
        }

        BodyText {
            objectName: "countdownNote"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: text !== ""
            text: card.countdownNote
            size: Theme.textBase
            muted: true
            naturalLineHeight: true
            wrapMode: Text.Wrap
        }

        RowLayout {
            objectName: "nextBreakRow"
            Layout.topMargin: 16
            visible: !card.status.isPaused && card.hasNext
            spacing: 8

            Icon {
                // A name outside the eight break pictograms draws nothing here.
                visible: card.hasNext && MainRules.breakIcons.indexOf(card.nextBreak.icon) >= 0
                name: visible ? card.nextBreak.icon : ""
                size: 20
                opacity: 0.8
                color: card.colors.mutedForeground
            }

            BodyText {
                objectName: "nextBreakName"
                Layout.fillWidth: true
                text: card.nextBreak ? card.nextBreak.name : ""
                size: Theme.textBase
                muted: true
                naturalLineHeight: true
                font.weight: Theme.weightMedium
                elide: Text.ElideRight
            }
        }

        BodyText {
            objectName: "noActiveBreaks"
            Layout.fillWidth: true
            Layout.topMargin: 16
            visible: !card.status.isPaused && !card.hasNext
            text: "No active breaks scheduled."
            size: Theme.textBase
            muted: true
            naturalLineHeight: true
        }
    }
}
