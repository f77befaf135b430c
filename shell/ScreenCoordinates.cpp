// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace ScreenCoordinates {

// Converts points between physical and logical pixels and finds the screen under a point. Both
// conversions keep the screen's top-left corner fixed and scale the distance from it, so the
// caller picks the screen first. Results round to whole pixels, so a round trip can shift a point.
QRect physicalGeometry(const QScreen& screen)
{
    const QRect logical = screen.geometry();
    const qreal ratio = screen.devicePixelRatio();
    return {logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))};
}

QScreen* screenAtPhysical(QPoint physical)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto holding = std::find_if(screens.begin(), screens.end(), [physical](const QScreen* screen) {
        return physicalGeometry(*screen).contains(physical);
    });
    return holding != screens.end() ? *holding : QGuiApplication::primaryScreen();
}

QScreen* screenAtLogical(QPoint logical)
{
    QScreen* holding = QGuiApplication::screenAt(logical);
    return holding ? holding : QGuiApplication::primaryScreen();
}

QPoint toLogical(QPoint physical, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    // With the origin at x 1920 and a ratio of 2, physical 2120 becomes 1920 + 200 / 2 = 2020.
    return origin + (QPointF(physical - origin) / screen.devicePixelRatio()).toPoint();
}

QPoint toPhysical(QPoint logical, const QScreen& screen)
{
    const QPoint origin = screen.geometry().topLeft();
    return origin + (QPointF(logical - origin) * screen.devicePixelRatio()).toPoint();
}

} // namespace ScreenCoordinates
