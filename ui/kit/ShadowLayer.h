// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// One blurred box shadow, drawn with the CPU so every renderer shows it. The item spans the box grown
// by `blur` on every side; the box itself has `cornerRadius`. Shadows of the same blur, corners and
// colour in a window share one small stretched tile, however large they are.
class ShadowLayer : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal blur READ blur WRITE setBlur NOTIFY shapeChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit ShadowLayer(QQuickItem* parent = nullptr);

    qreal blur() const { return m_blur; }
    void setBlur(qreal blur);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void shapeChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    qreal m_blur = 0;
    qreal m_cornerRadius = 0;
    QColor m_color = Qt::black;
};
