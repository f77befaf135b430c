// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShadowLayer.h"

#include "ImageBlur.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

ShadowLayer::ShadowLayer(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void ShadowLayer::setBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_blur))
        return;
    m_blur = blur;
    m_mask = {};
    emit shapeChanged();
    update();
}

void ShadowLayer::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    m_mask = {};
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
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        m_mask = {};
}

void ShadowLayer::paint(QPainter* painter)
{
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (size() * scale).toSize();
    if (pixels.isEmpty())
        return;
    if (m_mask.size() != pixels) {
        QImage box(pixels, QImage::Format_ARGB32_Premultiplied);
        box.fill(Qt::transparent);
        QPainter boxPainter(&box);
        boxPainter.setRenderHint(QPainter::Antialiasing);
        boxPainter.scale(scale, scale);
        const QRectF rect = boundingRect().adjusted(m_blur, m_blur, -m_blur, -m_blur);
        QPainterPath path;
        path.addRoundedRect(rect, m_cornerRadius, m_cornerRadius);
        boxPainter.fillPath(path, Qt::black);
        boxPainter.end();
        // A CSS blur length is twice the Gaussian's deviation.
        m_mask = gaussianBlurred(box, m_blur * scale / 2);
    }
    QImage tinted = m_mask;
    QPainter tint(&tinted);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), m_color);
    tint.end();
    painter->drawImage(boundingRect(), tinted);
}
