// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TrayAbsence.h"

// Names what stands in the way of a tray icon, if anything.
TrayAbsence trayAbsence(bool trayIconOn, bool trayAvailable)
{
    if (!trayAvailable)
        return TrayAbsence::NoTrayOnDesktop;
    return trayIconOn ? TrayAbsence::None : TrayAbsence::IconOff;
}
