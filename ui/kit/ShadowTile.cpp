// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShadowTile.h"

#include "ImageBlur.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// A CSS blur length is twice the Gaussian's deviation.
qreal deviationOf(qreal blur)
{
    return blur / 2;
}

// Past the padding, the rounded corner and the blur's reach, every line across an axis is the same.
int axisBorder(int length, const ShadowShape& shape)
{
    const int border = int(std::ceil(shape.blur + shape.cornerRadius)) + gaussianBlurReach(deviationOf(shape.blur)) + 1;
    return length > 2 * border + 1 ? border : 0;
}

// A stretched axis keeps its two borders and one middle line; one too short to stretch is kept whole.
int tileLength(int border, int length)
{
    return border ? 2 * border + 1 : length;
}

struct Span
{
    int source;
    int sourceLength;
    int target;
    int targetLength;
};

QList<Span> axisSpans(int border, int length)
{
    if (border == 0)
        return {{0, length, 0, length}};
    return {{0, border, 0, border}, {border, 1, border, length - 2 * border}, {border + 1, border, length - border, border}};
}

} // namespace

QSize shadowTileBorder(const ShadowShape& shape)
{
    return {axisBorder(shape.pixels.width(), shape), axisBorder(shape.pixels.height(), shape)};
}

QSize shadowTileSize(const ShadowShape& shape)
{
    const QSize border = shadowTileBorder(shape);
    return {tileLength(border.width(), shape.pixels.width()), tileLength(border.height(), shape.pixels.height())};
}

QImage shadowImage(const ShadowShape& shape, const QColor& color)
{
    QImage box(shape.pixels, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    QPainter painter(&box);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(shape.pixels)).adjusted(shape.blur, shape.blur, -shape.blur, -shape.blur),
                        shape.cornerRadius, shape.cornerRadius);
    painter.fillPath(path, color);
    painter.end();
    return gaussianBlurred(box, deviationOf(shape.blur));
}

QList<NinePatchPiece> ninePatchPieces(QSize border, QSize pixels)
{
    QList<NinePatchPiece> pieces;
    for (const Span& row : axisSpans(border.height(), pixels.height())) {
        for (const Span& column : axisSpans(border.width(), pixels.width())) {
            pieces.append({QRect(column.source, row.source, column.sourceLength, row.sourceLength),
                           QRect(column.target, row.target, column.targetLength, row.targetLength)});
        }
    }
    return pieces;
}
