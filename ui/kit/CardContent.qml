// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// The body of a Card.
ColumnLayout {
    Layout.fillWidth: true
    Layout.margins: 24
    Layout.topMargin: 0
    spacing: 0
}
