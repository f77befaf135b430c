// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

class QScreen;

// Desktop positions in physical pixels against Qt's logical ones. Qt keeps each screen's top-left corner in
// physical pixels and scales only what lies inside the screen, so a point converts through its own screen.
namespace ScreenCoordinates {

QRect physicalGeometry(const QScreen& screen);
// The screen holding a physical point; the primary screen when none does. Null only without screens.
QScreen* screenAtPhysical(QPoint physical);
// The screen holding a logical point; the primary screen when none does. Null only without screens.
QScreen* screenAtLogical(QPoint logical);

QPoint toLogical(QPoint physical, const QScreen& screen);
QPoint toPhysical(QPoint logical, const QScreen& screen);

} // namespace ScreenCoordinates
