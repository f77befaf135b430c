// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// The 16-pixel medium label of a settings row.
BodyText {
    Layout.fillWidth: true
    size: Theme.textBase
    color: colors.cardForeground
    font.weight: Theme.weightMedium
    wrapMode: Text.Wrap
}
