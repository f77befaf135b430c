// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QQuickItemGrabResult;

// A blurred picture of `source` taken when the item is made, drawn with the CPU so every renderer
// shows it. What changes behind it afterwards is not followed: it covers a page held still.
class BackdropBlur : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(qreal deviation READ deviation WRITE setDeviation NOTIFY deviationChanged)

public:
    explicit BackdropBlur(QQuickItem* parent = nullptr);

    QQuickItem* source() const { return m_source; }
    void setSource(QQuickItem* source);
    qreal deviation() const { return m_deviation; }
    void setDeviation(qreal deviation);

    void paint(QPainter* painter) override;

signals:
    void sourceChanged();
    void deviationChanged();

protected:
    void componentComplete() override;

private:
    void capture();

    QPointer<QQuickItem> m_source;
    QSharedPointer<QQuickItemGrabResult> m_grab;
    QImage m_blurred;
    qreal m_deviation = 8;
};
