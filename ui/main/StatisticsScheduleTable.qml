// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// The schedules of the recent days, one row each: taken, skipped, and how long a break was shown, on average,
// before the user skipped it. Too narrow for four columns, a row puts its figures on a line under the name.
ColumnLayout {
    id: table

    // {name, taken, skipped, averageBeforeSkip} a schedule.
    required property var schedules
    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    readonly property bool stacked: width < 400
    readonly property bool roomy: width >= 560
    readonly property real countWidth: roomy ? 80 : 64
    readonly property real averageWidth: roomy ? 136 : 96

    spacing: 0

    TableRow {
        visible: !table.stacked
        header: true
        name: "Schedule"
        taken: "Taken"
        skipped: "Skipped"
        average: table.roomy ? "Avg. before skip" : "Before skip"
    }

    Repeater {
        model: table.schedules

        TableRow {
            required property var modelData
            required property int index

            objectName: "scheduleRow" + index
            last: index === table.schedules.length - 1
            name: modelData.name
            taken: modelData.taken
            skipped: modelData.skipped
            average: modelData.averageBeforeSkip
            Accessible.name: name + ": " + taken + " taken, " + skipped + " skipped, " + average
                             + " shown on average before a skip"
        }
    }

    component TableRow: ColumnLayout {
        id: row

        property bool header: false
        property bool last: false
        required property string name
        required property string taken
        required property string skipped
        required property string average

        Layout.fillWidth: true
        spacing: 0
        Accessible.role: header ? Accessible.ColumnHeader : Accessible.Row

        RowLayout {
            visible: !table.stacked
            Layout.fillWidth: true
            Layout.topMargin: row.header ? 0 : 12
            Layout.bottomMargin: row.last ? 0 : 12
            spacing: 12

            Cell {
                objectName: "scheduleName"
                Layout.fillWidth: true
                header: row.header
                text: row.name
                horizontalAlignment: Text.AlignLeft
                font.weight: Theme.weightMedium
            }
            Cell {
                objectName: "scheduleTaken"
                Layout.preferredWidth: table.countWidth
                header: row.header
                text: row.taken
            }
            Cell {
                objectName: "scheduleSkipped"
                Layout.preferredWidth: table.countWidth
                header: row.header
                text: row.skipped
            }
            Cell {
                objectName: "scheduleAverage"
                Layout.preferredWidth: table.averageWidth
                header: row.header
                text: row.average
            }
        }

        ColumnLayout {
            visible: table.stacked
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: row.last ? 0 : 12
            spacing: 2

            Cell {
                Layout.fillWidth: true
                text: row.name
                horizontalAlignment: Text.AlignLeft
                font.weight: Theme.weightMedium
            }
            BodyText {
                Layout.fillWidth: true
                text: row.taken + " taken \u00b7 " + row.skipped + " skipped \u00b7 " + row.average + " before a skip"
                size: Theme.textXs
                muted: true
                wrapMode: Text.Wrap
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: !row.last && !(row.header && table.stacked)
            implicitHeight: 1
            color: row.header ? table.colors.border : Theme.withAlpha(table.colors.border, 0.6)
        }
    }

    component Cell: BodyText {
        property bool header: false

        color: header ? colors.mutedForeground : colors.cardForeground
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        font.weight: header ? Theme.weightMedium : Theme.weightNormal
    }
}
