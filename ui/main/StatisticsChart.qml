// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Layouts
import Restova.Kit

// Breaks taken and skipped per day, stacked in one bar a day over the days' labels, on a scale up to the
// busiest day; a note stands in the empty chart.
Item {
    id: chart

    // {label, description, taken, skipped} a day, oldest first.
    required property var days
    // The most breaks taken and skipped on one of the days.
    required property int peak
    required property string emptyNote
    // Every how many days, counted back from the last, a day is labelled; fewer where the labels would touch.
    property int labelStep: 1
    // Bars as wide as this at most, for charts of few days.
    property real widestBar: 40
    // Each bar's total above it, for charts with room for it.
    property bool showsTotals: false
    // The bars' name for the test and assistive technology: "weekBar0"...
    property string barName: "bar"

    readonly property ThemePalette colors: Theme.colorsFor(Window.window)
    required property color takenColor
    required property color skippedColor
    readonly property int scaleTop: Math.max(peak, 1)
    readonly property real gutter: showsTotals ? 0 : scaleText.implicitWidth + 8
    readonly property real plotTop: showsTotals ? 20 : 8
    readonly property real plotHeight: 160
    readonly property real slot: (width - gutter) / Math.max(1, days.length)
    readonly property real segmentGap: 2
    readonly property int labelStride: labelStep * Math.max(1, Math.ceil((labelSample.implicitWidth + 12)
                                                                         / Math.max(1, slot * labelStep)))

    implicitHeight: plotTop + plotHeight + 24

    // Lines at the top of the scale and about halfway, in whole breaks; none in an empty chart.
    Repeater {
        model: chart.peak === 0 ? [] : chart.scaleTop >= 2 ? [chart.scaleTop, Math.floor(chart.scaleTop / 2)]
                                                            : [chart.scaleTop]

        Rectangle {
            required property int modelData

            x: chart.gutter
            y: chart.plotTop + chart.plotHeight * (1 - modelData / chart.scaleTop)
            width: chart.width - chart.gutter
            height: 1
            color: Theme.withAlpha(chart.colors.border, 0.7)

            // Bars with their totals over them say it already.
            BodyText {
                anchors.right: parent.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                visible: !chart.showsTotals
                text: parent.modelData
                size: Theme.textXs
                muted: true
                naturalLineHeight: true
            }
        }
    }

    // As wide as the last day's label, which stands for them all.
    BodyText {
        id: labelSample
        visible: false
        text: chart.days.length > 0 ? chart.days[chart.days.length - 1].label : ""
        size: Theme.textXs
        naturalLineHeight: true
        font.weight: Theme.weightMedium
    }

    BodyText {
        id: scaleText
        visible: false
        text: chart.scaleTop
        size: Theme.textXs
        naturalLineHeight: true
    }

    Rectangle {
        objectName: "baseline"
        x: chart.gutter
        y: chart.plotTop + chart.plotHeight
        width: chart.width - chart.gutter
        height: 1
        color: chart.colors.border
    }

    Repeater {
        model: chart.days

        Item {
            id: bar

            required property var modelData
            required property int index
            readonly property int taken: modelData.taken
            readonly property int skipped: modelData.skipped
            readonly property real unit: chart.plotHeight / chart.scaleTop
            readonly property real barWidth: Math.max(2, Math.min(chart.widestBar, chart.slot * 0.64))

            objectName: chart.barName + index
            x: chart.gutter + index * chart.slot
            y: chart.plotTop
            width: chart.slot
            height: chart.plotHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.description

            Rectangle {
                objectName: "takenSegment"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: bar.barWidth
                height: bar.taken * bar.unit
                visible: bar.taken > 0
                radius: Math.min(Theme.radiusSmall, width / 2, height / 2)
                color: chart.takenColor
            }

            Rectangle {
                objectName: "skippedSegment"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: bar.taken * bar.unit + (bar.taken > 0 ? chart.segmentGap : 0)
                width: bar.barWidth
                height: Math.max(0, bar.skipped * bar.unit - (bar.taken > 0 ? chart.segmentGap : 0))
                visible: bar.skipped > 0
                radius: Math.min(Theme.radiusSmall, width / 2, height / 2)
                color: chart.skippedColor
            }

            BodyText {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: (bar.taken + bar.skipped) * bar.unit + 4
                visible: chart.showsTotals && bar.taken + bar.skipped > 0
                text: bar.taken + bar.skipped
                size: Theme.textXs
                muted: true
                naturalLineHeight: true
            }

            // Under its bar, kept inside the chart at its ends; today's stands out.
            BodyText {
                readonly property bool today: bar.index === chart.days.length - 1

                objectName: "dayLabel"
                x: Math.max(-bar.x, Math.min((bar.width - width) / 2, chart.width - bar.x - width))
                anchors.top: parent.bottom
                anchors.topMargin: 6
                visible: (chart.days.length - 1 - bar.index) % chart.labelStride === 0
                text: bar.modelData.label
                size: Theme.textXs
                muted: !today
                naturalLineHeight: true
                font.weight: today ? Theme.weightMedium : Theme.weightNormal
            }
        }
    }

    BodyText {
        objectName: "emptyNote"
        x: chart.gutter + 16
        width: chart.width - chart.gutter - 32
        y: chart.plotTop + (chart.plotHeight - height) / 2
        visible: chart.peak === 0
        text: chart.emptyNote
        muted: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
}
