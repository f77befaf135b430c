// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ShadowedImage.h"

#include "assets/PictureFile.h"
#include "ui/InterfaceLog.h"
#include "ui/kit/ImageBlur.h"

#include <QDebug>
#include <QPainter>
#include <QQmlFile>
#include <QQuickWindow>

#include <cmath>

// Draws a picture over a blurred shadow of its own outline and keeps the result as one image. A
// setter given a new value stores it, drops that image, asks for a repaint and then signals; a
// change of width or height drops it too. The next paint rebuilds a missing image and otherwise
// only copies it to the item.
ShadowedImage::ShadowedImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, &ShadowedImage::forgetRendering);
    connect(this, &QQuickItem::heightChanged, this, &ShadowedImage::forgetRendering);
}

void ShadowedImage::setSource(const QUrl& source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_image = readPictureFile(QQmlFile::urlToLocalFileOrQrc(source));
    if (m_image.isNull())
        qCWarning(lcInterface).noquote() << "The picture" << source.toString() << "could not be read";
    forgetRendering();
    emit sourceChanged();
}

void ShadowedImage::setShadowOffset(QPointF offset)
{
    if (offset == m_shadowOffset)
        return;
    m_shadowOffset = offset;
    forgetRendering();
    emit shadowChanged();
}

void ShadowedImage::setShadowBlur(qreal blur)
{
    if (qFuzzyCompare(blur, m_shadowBlur))
        return;
    m_shadowBlur = blur;
    forgetRendering();
    emit shadowChanged();
}

void ShadowedImage::setShadowColor(const QColor& color)
{
    if (color == m_shadowColor)
        return;
    m_shadowColor = color;
    forgetRendering();
    emit shadowChanged();
}

// The longer axis of the offset widens all four sides alike: blur 20 with offset (3, -8) gives 30
// + 8 = 38, in item units.
qreal ShadowedImage::margin() const
{
    // A blur of radius b is a Gaussian of deviation b / 2, which fades out within three deviations.
    return std::ceil(m_shadowBlur * 1.5 + std::max(std::abs(m_shadowOffset.x()), std::abs(m_shadowOffset.y())));
}

void ShadowedImage::forgetRendering()
{
    m_rendering = QImage();
    update();
}

void ShadowedImage::paint(QPainter* painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    if (m_rendering.isNull()) {
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // The work below is in device pixels: an item of 300 x 200 at ratio 2 gives 600 x 400, and
        // a margin of 38 an inset of 76.
        const QSize size = (QSizeF(width(), height()) * ratio).toSize();
        const int inset = int(margin() * ratio);
        const QImage picture =
            m_image.scaled(size - QSize(2 * inset, 2 * inset), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QPoint place((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2);

        QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
        shadow.fill(Qt::transparent);
        {
            QPainter shape(&shadow);
            shape.drawImage(place + (m_shadowOffset * ratio).toPoint(), picture);
            // SourceIn keeps the alpha already drawn and takes the colour from the fill, leaving a
            // flat silhouette.
            shape.setCompositionMode(QPainter::CompositionMode_SourceIn);
            shape.fillRect(shadow.rect(), m_shadowColor);
        }
        m_rendering = gaussianBlurred(shadow, m_shadowBlur / 2 * ratio);
        // Drawn after the blur, so the picture stays sharp above its shadow.
        QPainter(&m_rendering).drawImage(place, picture);
        // Set last: with the ratio in place earlier, the painter would scale the pixel coordinates
        // used above.
        m_rendering.setDevicePixelRatio(ratio);
    }
    painter->drawImage(QPointF(0, 0), m_rendering);
}
