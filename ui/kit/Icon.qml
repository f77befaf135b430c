// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import "Pictograms.js" as Pictograms

// A stroke pictogram by name, drawn at any size in one colour.
Item {
    id: root

    property string name: "Coffee"
    property real size: 24
    property color color: Theme.colorsFor(Window.window).foreground
    readonly property string shownName: Pictograms.resolvedName(name)

    implicitWidth: size
    implicitHeight: size

    Canvas {
        id: canvas
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.clearRect(0, 0, width, height);
            if (width <= 0 || height <= 0)
                return;
            ctx.scale(width / 24, height / 24);
            ctx.lineWidth = 2;
            ctx.lineCap = "round";
            ctx.lineJoin = "round";
            ctx.strokeStyle = root.color;
            for (const stroke of Pictograms.strokes(root.shownName)) {
                ctx.beginPath();
                ctx.path = stroke;
                ctx.stroke();
            }
        }
    }

    onShownNameChanged: canvas.requestPaint()
    onColorChanged: canvas.requestPaint()
}
