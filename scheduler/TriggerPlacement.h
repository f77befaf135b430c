// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AppSettings.h"
#include "model/BreakDefinition.h"

#include <QHash>
#include <QStringList>

#include <optional>

class ZoneOffsets;

// Break id -> next trigger time (ms since the epoch).
using TriggerTimes = QHash<QString, qint64>;

// Where each schedule's next trigger time goes, and which schedule comes next. Pure: every input is passed
// in, and the times come back changed only when something moved.
namespace TriggerPlacement {

// A time overdue by less than this fires shortly; one overdue by more waits a full interval from now.
inline constexpr qint64 overdueGraceMs = 900'000;
inline constexpr qint64 reArmDelayMs = 60'000;
// Bounds the search for a time inside the hours; a schedule that needs more steps is left out.
inline constexpr int searchLimitSteps = 10'000;

// After the list changed (with the list before it), or at start (without): every enabled schedule that has no
// time yet, or whose interval changed, starts one interval from now; all others keep theirs. Nothing when no
// time was set.
std::optional<TriggerTimes> startNewSchedules(const TriggerTimes& times, qint64 now, const BreakList& breaks,
                                              const BreakList* previousBreaks);

struct NextBreakChoice
{
    // The times after re-arming and stepping, when any of them moved.
    std::optional<TriggerTimes> movedTimes;
    // Nothing, all three, when no schedule can be placed inside the hours.
    std::optional<BreakDefinition> next;
    std::optional<qint64> at;
    std::optional<double> remainingSeconds;
};

// Re-arms overdue times, steps every enabled schedule's time by whole intervals into the hours, and chooses
// the earliest; among equal times the first in the list.
NextBreakChoice chooseNextBreak(const TriggerTimes& times, qint64 now, const WorkingHours& hours,
                                const ZoneOffsets& zone, const BreakList& breaks);

struct Rescheduled
{
    TriggerTimes times;
    // The ids and names of the schedules moved, in list order.
    QStringList ids;
    QStringList names;
};

// Every enabled schedule due by the quick break's end moves to that end plus its interval.
Rescheduled clearForQuickBreak(const TriggerTimes& times, qint64 quickBreakEnd, const BreakList& breaks);

// Time away counts as every enabled schedule taken that lasts no longer than it: each starts one interval after
// the return.
Rescheduled takeNaturalBreaks(const TriggerTimes& times, qint64 awayMs, qint64 returnedAt, const BreakList& breaks);

} // namespace TriggerPlacement
