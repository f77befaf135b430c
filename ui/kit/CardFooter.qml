// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// The bottom row of a Card, its children centred vertically.
RowLayout {
    Layout.fillWidth: true
    Layout.margins: 24
    Layout.topMargin: 0
    spacing: 0
}
