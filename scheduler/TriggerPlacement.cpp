// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/TriggerPlacement.h"

#include "base/Moments.h"
#include "scheduler/HoursWindow.h"

#include <algorithm>
#include <limits>

namespace TriggerPlacement {

namespace {

qint64 intervalMs(const BreakDefinition& schedule)
{
    // Widened before multiplying: a 32-bit product would overflow beyond 35,791 minutes.
    return qint64(schedule.intervalMinutes) * 60'000;
}

} // namespace

// Gives a first time to enabled schedules that have none, where a missing entry and 0 mean the
// same. Returns nothing when no time was set.
std::optional<TriggerTimes> startNewSchedules(const TriggerTimes& times, qint64 now, const BreakList& breaks,
                                              const BreakList* previousBreaks)
{
    std::optional<TriggerTimes> started;
    for (const BreakDefinition& current : breaks) {
        if (!current.enabled)
            continue;
        const BreakDefinition* previous = previousBreaks ? findBreakById(*previousBreaks, current.id) : nullptr;
        // A changed interval restarts the countdown even if a time is stored: going from 60 to 30
        // minutes gives now plus 30. Without the previous list only missing times are filled.
        const bool intervalChanged = previous && previous->intervalMinutes != current.intervalMinutes;
        if (!intervalChanged && times.value(current.id, 0) != 0)
            continue;
        if (!started)
            started = times;
        started->insert(current.id, Moments::later(now, intervalMs(current)));
    }
    return started;
}

NextBreakChoice chooseNextBreak(const TriggerTimes& times, qint64 now, const WorkingHours& hours,
                                const ZoneOffsets& zone, const BreakList& breaks)
{
    NextBreakChoice choice;
    const BreakDefinition* earliestSchedule = nullptr;
    qint64 earliest = std::numeric_limits<qint64>::max();

    for (const BreakDefinition& schedule : breaks) {
        if (!schedule.enabled)
            continue;
        const qint64 interval = intervalMs(schedule);
        const qint64 stored = times.value(schedule.id, 0);
        qint64 time = stored;
        // A time equal to now is already overdue. One missed by less than the grace comes after
        // the short delay; an older one waits a whole interval.
        if (time <= now)
            time = Moments::between(time, now) < overdueGraceMs ? Moments::later(now, reArmDelayMs)
                                                                : Moments::later(now, interval);

        // Whole intervals keep the minute of the hour: an hourly break at 17:30, with hours from
        // 9:00 to 17:00, lands on 9:30 the next day after 16 steps. The step limit also ends the
        // search when the interval is 0.
        const HoursWindow window(hours, schedule);
        int steps = 0;
        while (!window.contains(time, zone) && steps < searchLimitSteps) {
            time = Moments::later(time, interval);
            ++steps;
        }
        // No time found: the schedule is passed over and its stored time stays as it was.
        if (steps == searchLimitSteps)
            continue;

        // Recorded for each moved schedule, not just the earliest. An overdue time left in place
        // would be pushed on again from a later now at the next call.
        if (time != stored) {
            if (!choice.movedTimes)
                choice.movedTimes = times;
            choice.movedTimes->insert(schedule.id, time);
        }
        // Strictly less, so on a tie the schedule listed first wins.
        if (time < earliest) {
            earliestSchedule = &schedule;
            earliest = time;
        }
    }
    if (earliestSchedule) {
        choice.next = *earliestSchedule;
        choice.at = earliest;
        choice.remainingSeconds = std::max(0.0, double(Moments::between(now, earliest)) / 1000.0);
    }
    return choice;
}

// Every enabled schedule that `chosen` takes starts again one interval after `from`.
template <typename Chosen>
Rescheduled rescheduleFrom(const TriggerTimes& times, qint64 from, const BreakList& breaks, Chosen chosen)
{
    Rescheduled rescheduled{times, {}, {}};
    for (const BreakDefinition& scheduled : breaks) {
        if (!scheduled.enabled || !chosen(scheduled))
            continue;
        rescheduled.ids.append(scheduled.id);
        rescheduled.names.append(scheduled.name);
        rescheduled.times.insert(scheduled.id, Moments::later(from, intervalMs(scheduled)));
    }
    return rescheduled;
}

Rescheduled clearForQuickBreak(const TriggerTimes& times, qint64 quickBreakEnd, const BreakList& breaks)
{
    // With a quick break ending at 10:05, an hourly break due at 10:03 moves to 11:05, while one
    // due at 10:06 stays. Schedules without a time are left alone.
    return rescheduleFrom(times, quickBreakEnd, breaks, [&](const BreakDefinition& scheduled) {
        const auto time = times.constFind(scheduled.id);
        return time != times.constEnd() && *time != 0 && *time <= quickBreakEnd;
    });
}

Rescheduled takeNaturalBreaks(const TriggerTimes& times, qint64 awayMs, qint64 returnedAt, const BreakList& breaks)
{
    // Stored times play no part here: after 6 minutes away a 5-minute break counts as taken,
    // however far off it was, and a 10-minute one does not.
    return rescheduleFrom(times, returnedAt, breaks, [&](const BreakDefinition& scheduled) {
        return Moments::secondsInMs(scheduled.durationSeconds) <= awayMs;
    });
}

} // namespace TriggerPlacement
