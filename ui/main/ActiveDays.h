// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

// A press on a weekday: `day` leaves the list when it is there; otherwise it joins it and the list is
// sorted ascending. No day has to remain.
QList<int> withDayToggled(QList<int> days, int day);
