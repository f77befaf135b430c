// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// Plays once when created: the target fades in, rises from `rise` px below or drops from `drop` px above,
// and zooms from 95 %, in any combination. During `delay` the target stays in its start state.
// It takes over the target's `transform` list and, with `fade`, its opacity.
SequentialAnimation {
    id: entrance

    required property Item target
    property bool fade: true
    property real rise: 0
    property real drop: 0
    property bool zoom: false
    property int duration: Theme.entranceDuration
    property int delay: 0

    readonly property Translate offset: Translate {
        y: entrance.rise - entrance.drop
    }
    readonly property Scale zoomScale: Scale {
        origin.x: entrance.target.width / 2
        origin.y: entrance.target.height / 2
        xScale: entrance.zoom ? 0.95 : 1
        yScale: xScale
    }

    Component.onCompleted: {
        target.transform = [offset, zoomScale];
        if (fade)
            target.opacity = 0;
        start();
    }

    PauseAnimation {
        duration: entrance.delay
    }
    ParallelAnimation {
        NumberAnimation {
            target: entrance.fade ? entrance.target : null
            property: "opacity"
            to: 1
            duration: entrance.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.entranceCurve
        }
        NumberAnimation {
            target: entrance.offset
            property: "y"
            to: 0
            duration: entrance.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.entranceCurve
        }
        NumberAnimation {
            target: entrance.zoomScale
            properties: "xScale,yScale"
            to: 1
            duration: entrance.duration
            easing.type: Easing.BezierSpline
            easing.bezierCurve: Theme.entranceCurve
        }
    }
}
