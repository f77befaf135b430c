// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ActiveDays.h"

#include <algorithm>

QList<int> withDayToggled(QList<int> days, int day)
{
    // removeAll() both tests and removes, so a repeated day disappears entirely.
    if (days.removeAll(day) > 0)
        return days;
    days.append(day);
    std::sort(days.begin(), days.end());
    return days;
}
