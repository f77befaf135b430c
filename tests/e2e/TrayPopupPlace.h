// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

// Where the tray popup opens for a click on the icon at the top of the left monitor, well inside it: centred
// under the click, 10 px below it.
inline QRect trayPopupPlace(QPoint click)
{
    return QRect(click + QPoint(-130, 10), QSize(260, 380));
}
