// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/HoursWindow.h"

#include "scheduler/ZoneOffsets.h"

#include <algorithm>

namespace {

constexpr qint64 msPerDay = 86'400'000;
constexpr qint64 msPerMinute = 60'000;
constexpr int epochWeekday = 4; // 1970-01-01 was a Thursday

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
    return time.left(2).toInt() * 60 + time.mid(3, 2).toInt();
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

} // namespace

HoursWindow::HoursWindow(const WorkingHours& hours, const BreakDefinition& schedule)
    : m_weekdays(weekdayBits(hours.activeDays) & weekdayBits(schedule.activeDays)),
      m_startMinute(std::max(minuteOfDay(hours.startTime), minuteOfDay(schedule.startTime))),
      m_endMinute(std::min(minuteOfDay(hours.endTime), minuteOfDay(schedule.endTime)))
{
}

bool HoursWindow::contains(qint64 utcMs, const ZoneOffsets& zone) const
{
    const qint64 local = utcMs + zone.offsetMsAt(utcMs);
    const qint64 day = floorDiv(local, msPerDay);
    const int weekday = int(((day + epochWeekday) % 7 + 7) % 7);
    if (!(m_weekdays & (1u << weekday)))
        return false;
    const int minute = int((local - day * msPerDay) / msPerMinute);
    return minute >= m_startMinute && minute < m_endMinute;
}
