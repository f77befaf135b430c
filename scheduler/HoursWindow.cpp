// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/HoursWindow.h"

#include "scheduler/ZoneOffsets.h"

#include <QTimeZone>

#include <algorithm>

namespace {

// Reduces day lists and HH:MM texts to a bit mask and two minute numbers in the constructors, so
// contains only has to compare them with the zone's wall clock. Days outside 0 to 6 set no bit,
// and a repeated day changes nothing. The caller supplies the zone, which should be the one
// zoneIdOf names for the same hours.
unsigned weekdayBits(const QList<int>& days)
{
    unsigned bits = 0;
    for (int day : days) {
        if (day >= 0 && day <= 6)
            bits |= 1u << day;
    }
    return bits;
}

// Stored times are validated as zero-padded HH:MM, so comparing minutes orders them exactly as
// comparing the texts would.
int minuteOfDay(const QString& time)
{
    // "09:30" gives 9 * 60 + 30 = 570.
    return time.left(2).toInt() * 60 + time.mid(3, 2).toInt();
}

} // namespace

QByteArray zoneIdOf(const WorkingHours& hours)
{
    return hours.timezone && !hours.timezone->isEmpty() ? hours.timezone->toUtf8() : QTimeZone::systemTimeZoneId();
}

// Keeps only what both allow: 09:00-17:00 with 13:00-20:00 gives minutes 780 to 1020. Ranges that
// do not overlap leave the start at or past the end, and contains is then false at every moment.
HoursWindow::HoursWindow(const WorkingHours& hours, const BreakDefinition& schedule)
    : m_weekdays(weekdayBits(hours.activeDays) & weekdayBits(schedule.activeDays)),
      m_startMinute(std::max(minuteOfDay(hours.startTime), minuteOfDay(schedule.startTime))),
      m_endMinute(std::min(minuteOfDay(hours.endTime), minuteOfDay(schedule.endTime)))
{
}

HoursWindow::HoursWindow(const WorkingHours& hours)
    : m_weekdays(weekdayBits(hours.activeDays)), m_startMinute(minuteOfDay(hours.startTime)),
      m_endMinute(minuteOfDay(hours.endTime))
{
}

bool HoursWindow::contains(qint64 utcMs, const ZoneOffsets& zone) const
{
    const ZoneOffsets::WallClock local = zone.wallClockAt(utcMs);
    return (m_weekdays & (1u << local.weekday)) && local.minuteOfDay >= m_startMinute &&
           local.minuteOfDay < m_endMinute;
}
