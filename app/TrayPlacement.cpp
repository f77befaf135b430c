// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TrayPlacement.h"

namespace TrayPlacement {

QPoint popupPosition(QPoint click, QSize monitorSize)
{
    int left = click.x() - halfWidth;
    if (left + popupWidth > monitorSize.width())
        left = monitorSize.width() - popupWidth - margin;
    // A click in the lower half comes from a taskbar at the bottom: open upwards.
    const bool lowerHalf = click.y() > monitorSize.height() / 2.0;
    const int top = lowerHalf ? click.y() - popupHeight - margin : click.y() + margin;
    return {left, top};
}

} // namespace TrayPlacement
