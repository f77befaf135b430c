// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/Clock.h"

#include <QDateTime>

// Reads the system's wall clock, which jumps when the system time is set.
qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}
