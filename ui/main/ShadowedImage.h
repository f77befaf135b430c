// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// A picture over a drop shadow that follows its shape (its transparency), drawn with the CPU so every
// renderer shows it. The picture is scaled to fit the item less `margin` on every side, with its
// proportions kept; the margin holds the shadow, so place the item that much beyond the picture's box.
class ShadowedImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(QPointF shadowOffset READ shadowOffset WRITE setShadowOffset NOTIFY shadowChanged)
    Q_PROPERTY(qreal shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY shadowChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shadowChanged)
    Q_PROPERTY(qreal margin READ margin NOTIFY shadowChanged)

public:
    explicit ShadowedImage(QQuickItem* parent = nullptr);

    QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    QPointF shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(QPointF offset);
    qreal shadowBlur() const { return m_shadowBlur; }
    void setShadowBlur(qreal blur);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor& color);
    qreal margin() const;

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void shadowChanged();

private:
    void forgetRendering();

    QUrl m_source;
    QImage m_image;
    QPointF m_shadowOffset;
    qreal m_shadowBlur = 0;
    QColor m_shadowColor = Qt::transparent;
    // The picture and its shadow at the size last painted, with the margin the blur needs.
    QImage m_rendering;
};
