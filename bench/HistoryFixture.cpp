// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryFixture.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace {

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;
using Reason = HistoryEvent::Reason;

// Builds a repeatable break history from one random generator with a fixed seed. For each local
// day, every schedule is walked through the working hours on its own, up to two quick breaks are
// added, and the day's events are sorted into one sequence; what reaches past the end is dropped
// at the very last. All draws come from the same generator in turn, so adding, removing or
// reordering one changes all the events after it.
constexpr qint64 minute = 60'000;

struct Schedule
{
    const char* id;
    const char* name;
    // Both limits are inclusive; the draws pass mostMinutesApart + 1 because bounded() leaves its
    // upper end out.
    int fewestMinutesApart;
    int mostMinutesApart;
    qint64 duration;
};

constexpr std::array schedules{
    Schedule{"eye-rest", "Eye Rest", 20, 30, 20'000},
    Schedule{"stretch-break", "Stretch", 55, 75, 3 * minute},
    Schedule{"walking-break", "Walk", 100, 140, 10 * minute},
};

HistoryEvent eventOf(Kind kind, const Schedule& schedule, qint64 startedAt)
{
    HistoryEvent event;
    event.kind = kind;
    event.scheduleId = QLatin1String(schedule.id);
    event.scheduleName = QLatin1String(schedule.name);
    event.startedAt = startedAt;
    return event;
}

HistoryEvent breakOf(const Schedule& schedule, qint64 startedAt, QRandomGenerator& random)
{
    HistoryEvent event = eventOf(Kind::Break, schedule, startedAt);
    event.plannedEndAt = startedAt + schedule.duration;
    // The roll runs from 0 to 99: 0 to 79 is completed, 80 to 96 skipped, 97 and 98 quit, 99
    // interrupted.
    const int roll = random.bounded(100);
    event.outcome = roll < 80   ? Outcome::Completed
                    : roll < 97 ? Outcome::Skipped
                    : roll < 99 ? Outcome::Quit
                                : Outcome::Interrupted;
    // A break cut short ends at least 3 s after its start and before its planned end: for 20,000
    // ms, 3,000 to 19,999 ms in. The max keeps the range from being empty should a duration be 3 s
    // or less.
    event.endedAt = event.outcome == Outcome::Completed
                        ? *event.plannedEndAt
                        : startedAt + random.bounded(qint64(3000), std::max(qint64(3001), schedule.duration));
    // Whole seconds, rounded down: 19,999 ms count as 19. An interrupted break keeps secondsShown
    // unset.
    if (event.outcome != Outcome::Interrupted)
        event.secondsShown = (*event.endedAt - startedAt) / 1000;
    return event;
}

// One schedule's events through one working day, from `from` to `until`.
void addScheduleDay(HistoryEvents& events, const Schedule& schedule, qint64 from, qint64 until,
                    QRandomGenerator& random)
{
    static constexpr std::array holdReasons{Reason::Idle, Reason::Locked, Reason::FullscreenApp, Reason::Call};
    // `at` is also moved inside the body, so each gap counts from where the last event left off,
    // and an event begun before `until` may end after it.
    for (qint64 at = from + random.bounded(schedule.fewestMinutesApart, schedule.mostMinutesApart + 1) * minute;
         at < until; at += random.bounded(schedule.fewestMinutesApart, schedule.mostMinutesApart + 1) * minute) {
        // Rolls 0 to 2 are time away, 3 to 17 a postponement, 18 to 21 a hold; the rest go
        // straight to the break, which also follows a postponement or a hold.
        const int roll = random.bounded(100);
        if (roll < 3) {
            // Away long enough: the time away is the break.
            HistoryEvent away = eventOf(Kind::NaturalBreak, schedule, at);
            at += random.bounded(10, 46) * minute;
            away.endedAt = at;
            events.append(away);
            continue;
        }
        if (roll < 18) {
            HistoryEvent postponed = eventOf(Kind::Postponed, schedule, at);
            // The break added below starts exactly at the planned end of the postponement.
            at += 5 * minute;
            postponed.plannedEndAt = at;
            postponed.reason = random.bounded(10) < 7 ? Reason::Notice : Reason::Tray;
            events.append(postponed);
        } else if (roll < 22) {
            HistoryEvent held = eventOf(Kind::Held, schedule, at);
            held.times = random.bounded(1, 13);
            // Held once a minute: 4 times from 10:00 ends at 10:03, and the break follows at
            // 10:04.
            at += (held.times - 1) * minute;
            held.endedAt = at;
            held.reason = holdReasons.at(random.bounded(int(holdReasons.size())));
            events.append(held);
            at += minute;
        }
        events.append(breakOf(schedule, at, random));
        // Moves on by the full duration even when the break was cut short.
        at += schedule.duration;
    }
}

} // namespace

HistoryEvents HistoryFixture::events(int days, qint64 end, const QTimeZone& zone)
{
    QRandomGenerator random(20261215);
    const QDate lastDay = QDateTime::fromMSecsSinceEpoch(end, zone).date();
    HistoryEvents events;
    // The last day is included: with `days` 1 the loop runs for that day alone, with 0 not at all.
    for (QDate date = lastDay.addDays(1 - days); date <= lastDay; date = date.addDays(1)) {
        const bool weekday = date.dayOfWeek() <= 5;
        const qint64 from = QDateTime(date, weekday ? QTime(8, 0) : QTime(10, 0), zone).toMSecsSinceEpoch();
        const qint64 until = QDateTime(date, weekday ? QTime(19, 0) : QTime(16, 30), zone).toMSecsSinceEpoch();
        const qsizetype dayBegins = events.size();
        for (const Schedule& schedule : schedules)
            addScheduleDay(events, schedule, from, until, random);
        // Now and then a break of the user's own.
        for (int quick = random.bounded(3); quick > 0; --quick) {
            const qint64 at = from + random.bounded(until - from);
            HistoryEvent event;
            event.scheduleId = QStringLiteral("quick-break-%1").arg(at);
            event.scheduleName = QStringLiteral("Quick Break");
            event.quick = true;
            event.startedAt = at;
            event.plannedEndAt = at + 5 * minute;
            event.endedAt = event.plannedEndAt;
            event.outcome = Outcome::Completed;
            event.secondsShown = 300;
            events.append(event);
        }
        // The schedules were appended one after another. Only this day's part needs sorting, as
        // earlier days already lie before it; equal starts keep the order they were appended in.
        std::stable_sort(events.begin() + dayBegins, events.end(),
                         [](const HistoryEvent& a, const HistoryEvent& b) { return a.startedAt < b.startedAt; });
    }
    // The last day was generated whole, so it is cut at `end` here. An unset endedAt compares as
    // less than any number, which keeps events without an end.
    events.removeIf([end](const HistoryEvent& event) { return event.startedAt >= end || event.endedAt > end; });
    return events;
}
