// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts

// The top of a Card: its title and description in a column.
ColumnLayout {
    Layout.fillWidth: true
    Layout.margins: 24
    Layout.topMargin: 24
    spacing: 6
}
