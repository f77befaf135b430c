// SPDX-License-Identifier: GPL-3.0-or-later
#include "BackdropBlur.h"

#include "ImageBlur.h"

#include <QPainter>
#include <QQuickItemGrabResult>
#include <QQuickWindow>

BackdropBlur::BackdropBlur(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void BackdropBlur::setSource(QQuickItem* source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    // While QML is still creating the item, other properties may not be set yet;
    // componentComplete() takes the picture then.
    if (isComponentComplete())
        capture();
}

// The value is read when a grab arrives, so a change after that leaves the picture already blurred
// as it is.
void BackdropBlur::setDeviation(qreal deviation)
{
    if (qFuzzyCompare(deviation, m_deviation))
        return;
    m_deviation = deviation;
    emit deviationChanged();
}

void BackdropBlur::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    capture();
}

void BackdropBlur::capture()
{
    if (!m_source)
        return;
    if (!m_source->window() || m_source->size().isEmpty()) {
        // Opened with the page still being laid out: taken once the page is in place.
        connect(m_source, &QQuickItem::windowChanged, this, &BackdropBlur::capture, Qt::SingleShotConnection);
        connect(m_source, &QQuickItem::heightChanged, this, &BackdropBlur::capture, Qt::SingleShotConnection);
        return;
    }
    m_grab = m_source->grabToImage();
    if (!m_grab)
        return;
    // The grab finishes asynchronously, and m_grab keeps its result alive until then. Having this
    // item as context drops the connection if the item is destroyed first.
    connect(m_grab.data(), &QQuickItemGrabResult::ready, this, [this] {
        const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // The deviation is given in logical pixels: 8 at a pixel ratio of 2 blurs the image with
        // 16.
        m_blurred = gaussianBlurred(m_grab->image(), m_deviation * scale);
        m_grab.reset();
        update();
    });
}

void BackdropBlur::paint(QPainter* painter)
{
    if (m_blurred.isNull() || !m_source)
        return;
    // The picture is placed where the source lies, not at this item's origin: an item 100 to the
    // right of the source draws it from x = -100.
    const QRectF target = mapRectFromItem(m_source, m_source->boundingRect());
    painter->drawImage(target, m_blurred);
}
