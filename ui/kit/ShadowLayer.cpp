// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShadowLayer.h"

#include "ShadowTile.h"

#include <QMutex>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <map>
#include <memory>
#include <tuple>

namespace {

using SharedTexture = std::shared_ptr<QSGTexture>;

// Holds the tile its pieces draw, so the texture lives as long as some shadow shows it and goes on
// the render thread, with the nodes.
class ShadowNode : public QSGNode
{
public:
    SharedTexture texture;
};

// Tiles by window (textures belong to a window's scene graph) and by what they look like.
using TileKey = std::tuple<QQuickWindow*, int, int, qint64, qint64, QRgba64>;

SharedTexture sharedTile(QQuickWindow* window, const ShadowShape& tileShape, const QColor& color)
{
    static QMutex mutex;
    static std::map<TileKey, std::weak_ptr<QSGTexture>> tiles;
    const TileKey key{window,
                      tileShape.pixels.width(),
                      tileShape.pixels.height(),
                      qRound64(tileShape.blur * 1000),
                      qRound64(tileShape.cornerRadius * 1000),
                      color.rgba64()};
    const QMutexLocker lock(&mutex);
    if (SharedTexture texture = tiles[key].lock())
        return texture;
    std::erase_if(tiles, [](const auto& entry) { return entry.second.expired(); });
    SharedTexture texture(window->createTextureFromImage(shadowImage(tileShape, color)));
    tiles[key] = texture;
    return texture;
}

} // namespace

ShadowLayer::ShadowLayer(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void ShadowLayer::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    emit shapeChanged();
    update();
}

void ShadowLayer::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    emit shapeChanged();
    update();
}

void ShadowLayer::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void ShadowLayer::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* ShadowLayer::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    const qreal scale = window()->effectiveDevicePixelRatio();
    const ShadowShape shape{(size() * scale).toSize(), m_blur * scale, m_cornerRadius * scale};
    if (shape.pixels.isEmpty() || m_color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }

    auto* node = oldNode ? static_cast<ShadowNode*>(oldNode) : new ShadowNode;
    const QSize tileSize = shadowTileSize(shape);
    // The tile drawn until now stays alive until every piece has let go of it.
    const SharedTexture previous =
        std::exchange(node->texture, sharedTile(window(), {tileSize, shape.blur, shape.cornerRadius}, m_color));
    const auto pieces = ninePatchPieces(shadowTileBorder(shape), shape.pixels);
    // The pieces are kept from one update to the next: a resize only moves them.
    while (node->childCount() > int(pieces.size()))
        delete node->lastChild();
    QSGNode* kept = node->firstChild();
    for (const NinePatchPiece& piece : pieces) {
        auto* image = static_cast<QSGImageNode*>(kept);
        if (image) {
            kept = kept->nextSibling();
        } else {
            image = window()->createImageNode();
            image->setFiltering(QSGTexture::Nearest);
            node->appendChildNode(image);
        }
        image->setTexture(node->texture.get());
        image->setSourceRect(piece.source);
        image->setRect(QRectF(QPointF(piece.target.topLeft()) / scale, QSizeF(piece.target.size()) / scale));
    }
    return node;
}
