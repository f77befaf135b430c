// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistorySummary.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>

namespace {

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;

// What one row counts for; see the header.
struct Counts
{
    bool taken = false;
    bool skipped = false;
    bool due = false;
    // A due break that was not taken.
    bool missed = false;
};

Counts countsOf(const HistoryEvent& event)
{
    if (event.kind == Kind::NaturalBreak)
        return {.taken = true, .due = true};
    if (event.kind != Kind::Break || !event.outcome)
        return {};
    const bool scheduled = !event.quick;
    switch (*event.outcome) {
    case Outcome::Completed:
        return {.taken = true, .due = scheduled};
    case Outcome::Skipped:
        return {.skipped = true, .due = scheduled, .missed = scheduled};
    case Outcome::Quit:
        return {.due = scheduled, .missed = scheduled};
    case Outcome::Restored:
    case Outcome::Interrupted:
        break;
    }
    return {};
}

// The starts of the local days of the year ending today, and of tomorrow: a moment's day is found by a search,
// which stays right on days of 23 or 25 hours.
class LocalDays
{
public:
    LocalDays(qint64 now, const QTimeZone& zone)
    {
        const QDate today = QDateTime::fromMSecsSinceEpoch(now, zone).date();
        m_first = today.addDays(1 - HistorySummary::yearDays);
        for (int day = 0; day <= HistorySummary::yearDays; ++day)
            m_starts[day] = m_first.addDays(day).startOfDay(zone).toMSecsSinceEpoch();
    }

    qint64 from() const { return m_starts.front(); }
    qint64 to() const { return m_starts.back(); }
    qint64 startOf(int day) const { return m_starts.at(day); }
    QDate date(int day) const { return m_first.addDays(day); }

    // The day's place in the year, 0 the oldest; -1 outside it.
    int dayOf(qint64 moment) const
    {
        if (moment < from() || moment >= to())
            return -1;
        return static_cast<int>(std::upper_bound(m_starts.begin(), m_starts.end(), moment) - m_starts.begin()) - 1;
    }

private:
    QDate m_first;
    std::array<qint64, HistorySummary::yearDays + 1> m_starts{};
};

struct DayTally
{
    int taken = 0;
    int skipped = 0;
    int due = 0;
    int missed = 0;
};

struct ScheduleTally
{
    HistorySummary::Schedule row;
    qint64 namedAt = 0;
    qint64 skippedSeconds = 0;
    int skipsTimed = 0;
};

class ScheduleTallies
{
public:
    void add(const HistoryEvent& event, const Counts& counts)
    {
        // Every quick break has an id of its own: together they are one row.
        const QString key = event.quick ? QString() : event.scheduleId;
        auto found = m_index.constFind(key);
        if (found == m_index.cend()) {
            found = m_index.insert(key, m_tallies.size());
            ScheduleTally fresh;
            fresh.row.scheduleId = key;
            fresh.row.quick = event.quick;
            fresh.namedAt = event.startedAt;
            fresh.row.name = event.scheduleName;
            m_tallies.append(fresh);
        }
        ScheduleTally& tally = m_tallies[*found];
        if (event.startedAt >= tally.namedAt) {
            tally.namedAt = event.startedAt;
            tally.row.name = event.scheduleName;
        }
        tally.row.taken += counts.taken;
        tally.row.skipped += counts.skipped;
        if (counts.skipped && event.secondsShown) {
            tally.skippedSeconds += *event.secondsShown;
            ++tally.skipsTimed;
        }
    }

    QList<HistorySummary::Schedule> rows() const
    {
        QList<HistorySummary::Schedule> rows;
        for (const ScheduleTally& tally : m_tallies) {
            if (tally.row.taken + tally.row.skipped == 0)
                continue;
            HistorySummary::Schedule row = tally.row;
            if (tally.skipsTimed > 0)
                row.averageSecondsBeforeSkip = (tally.skippedSeconds + tally.skipsTimed / 2) / tally.skipsTimed;
            rows.append(row);
        }
        std::sort(rows.begin(), rows.end(), [](const HistorySummary::Schedule& a, const HistorySummary::Schedule& b) {
            const int countA = a.taken + a.skipped;
            const int countB = b.taken + b.skipped;
            if (countA != countB)
                return countA > countB;
            if (const int byName = a.name.compare(b.name, Qt::CaseInsensitive))
                return byName < 0;
            return a.scheduleId < b.scheduleId;
        });
        return rows;
    }

private:
    QHash<QString, qsizetype> m_index;
    QList<ScheduleTally> m_tallies;
};

} // namespace

HistorySummary::Period HistorySummary::periodAt(qint64 now, const QTimeZone& zone)
{
    const LocalDays days(now, zone);
    return {days.from(), days.startOf(yearDays - recentDays), days.to()};
}

HistorySummary HistorySummary::of(const HistoryEvents& events, qint64 now, const QTimeZone& zone)
{
    const LocalDays localDays(now, zone);
    constexpr int today = yearDays - 1;
    constexpr int firstRecent = yearDays - recentDays;
    std::array<DayTally, yearDays> tallies{};
    ScheduleTallies schedules;
    HistorySummary summary;
    int dueTakenToday = 0;

    for (const HistoryEvent& event : events) {
        const int day = localDays.dayOf(event.startedAt);
        if (day < 0)
            continue;
        const Counts counts = countsOf(event);
        DayTally& tally = tallies[day];
        tally.taken += counts.taken;
        tally.skipped += counts.skipped;
        tally.due += counts.due;
        tally.missed += counts.missed;
        if (day >= firstRecent && (event.kind == Kind::Break || event.kind == Kind::NaturalBreak))
            schedules.add(event, counts);
        if (day != today)
            continue;
        summary.today.postponed += event.kind == Kind::Postponed;
        if (event.kind == Kind::Break)
            summary.today.secondsShown += event.secondsShown.value_or(0);
        dueTakenToday += counts.due && counts.taken;
    }

    const DayTally& todayTally = tallies[today];
    summary.today.taken = todayTally.taken;
    summary.today.skipped = todayTally.skipped;
    if (todayTally.due > 0)
        summary.today.dueShare = static_cast<double>(dueTakenToday) / todayTally.due;
    for (int day = firstRecent; day <= today; ++day)
        summary.days.append({localDays.date(day), tallies[day].taken, tallies[day].skipped});
    summary.schedules = schedules.rows();
    for (int day = today; day >= 0; --day) {
        if (tallies[day].due == 0)
            continue;
        if (tallies[day].missed > 0)
            break;
        ++summary.streakDays;
    }
    return summary;
}
