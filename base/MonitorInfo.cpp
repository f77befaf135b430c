// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/MonitorInfo.h"

// Falls back to the place counted from 1: place 0 without a name gives "Monitor 1".
QString monitorChoiceName(const MonitorInfo& monitor, qsizetype place)
{
    if (!monitor.name.isEmpty())
        return monitor.name;
    return QStringLiteral("Monitor %1").arg(place + 1);
}
