// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

// A box shadow in device pixels: the box is the area inset by `blur` on every side, rounded by
// `cornerRadius`, then blurred over `blur` pixels.
struct ShadowShape
{
    QSize pixels;
    qreal blur = 0;
    qreal cornerRadius = 0;
};

// Rows and columns through the middle of a large shadow are all alike, so a shadow is drawn once at a
// small size and its middle stretched: a tile shared by every shadow of the same blur and corners.
// The border is what each end of an axis keeps as drawn; 0 where the shadow is too small to stretch.
QSize shadowTileBorder(const ShadowShape& shape);
QSize shadowTileSize(const ShadowShape& shape);

// The whole shadow of `shape`, in `color`, premultiplied.
QImage shadowImage(const ShadowShape& shape, const QColor& color);

struct NinePatchPiece
{
    QRect source;
    QRect target;
};

// Where the parts of the tile with that border go to cover `pixels`: corners as they are, edges and middle
// stretched.
QList<NinePatchPiece> ninePatchPieces(QSize border, QSize pixels);
