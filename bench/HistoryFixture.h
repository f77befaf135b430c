// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

#include <QTimeZone>

// A heavy user's break history, the same on every run: three schedules (Eye Rest every 20 to 30 minutes, Stretch
// and Walk less often) through a working day of every day, longer on weekdays; most breaks taken, some skipped,
// some put off first or held back, now and then time away that counts as the break, a quick break here and there.
// About 40 events a day, so two years are about 30,000 rows.
namespace HistoryFixture {

// The events of the `days` local days in `zone` that end with the day of `end`, none after `end`, oldest first.
HistoryEvents events(int days, qint64 end, const QTimeZone& zone);

} // namespace HistoryFixture
