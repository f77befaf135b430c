// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// What the statistics show of a year of history, on the local days of one zone (days of 23 or 25 hours
// included). An event belongs to the day its `startedAt` falls on.
//
// How rows count:
// - taken: Break rows that Completed, scheduled or quick, and NaturalBreak rows (time away long enough for
//   the break);
// - skipped: Break rows that were Skipped, scheduled or quick;
// - postponed: Postponed rows;
// - due: scheduled (not quick) Break rows that Completed, were Skipped or Quit, and NaturalBreak rows; a quick
//   break is the user's own idea, so it is never due;
// - the share of due breaks taken: (scheduled Completed + NaturalBreak) / due, none when nothing was due.
// Restored and Interrupted rows count as none of these: a restored break's reopening has a row of its own.
// Held rows only say a break waited, and count nowhere.
//
// The streak is the number of local days, ending today, with a due break and every due break taken (no
// scheduled break Skipped or Quit). A day with nothing due neither ends nor extends it, so a today with
// nothing due yet keeps the streak of the days before, and a skip today makes it 0.
struct HistorySummary
{
    // How many days the chart of days and the table of schedules look back, today included.
    static constexpr int recentDays = 30;
    // How many days the streak may reach back, today included.
    static constexpr int yearDays = 365;

    struct Today
    {
        int taken = 0;
        int skipped = 0;
        int postponed = 0;
        // How long today's Break rows had their windows up, whatever their outcome.
        qint64 secondsShown = 0;
        std::optional<double> dueShare;

        bool operator==(const Today&) const = default;
    };

    struct Day
    {
        QDate date;
        int taken = 0;
        int skipped = 0;

        bool operator==(const Day&) const = default;
    };

    // One schedule over the recent days. Every quick break is one row, `quick`, with no schedule id.
    struct Schedule
    {
        QString scheduleId;
        bool quick = false;
        // The name the schedule had at its latest row.
        QString name;
        int taken = 0;
        int skipped = 0;
        // The rounded average of how long a skipped break was shown, over the skips whose time is known.
        std::optional<qint64> averageSecondsBeforeSkip;

        bool operator==(const Schedule&) const = default;
    };

    // The moments [from, to) whose events the summary at `now` reads: the year of local days ending today.
    struct Period
    {
        qint64 from = 0;
        // The start of the recent days; before it only the streak reads the events.
        qint64 recentFrom = 0;
        qint64 to = 0;
    };
    static Period periodAt(qint64 now, const QTimeZone& zone);

    // Events outside the period are left out.
    static HistorySummary of(const HistoryEvents& events, qint64 now, const QTimeZone& zone);

    Today today;
    // The recent days, oldest first, ending today.
    QList<Day> days;
    // Most taken and skipped first; ties by name.
    QList<Schedule> schedules;
    int streakDays = 0;
};
