// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StatisticsModel.h"

#include "base/Clock.h"
#include "ui/InterfaceLog.h"
#include "ui/main/StatisticsTexts.h"

#include <QDateTime>

#include <algorithm>

namespace {

// A little past the day's start, so the new day is surely today.
constexpr qint64 dayEndMarginMs = 1000;
constexpr qsizetype weekDays = 7;

// Counts a day's taken and skipped breaks together, so days of 3 + 1 and 2 + 4 give 6; an empty
// list gives 0.
int peakOf(const QList<HistorySummary::Day>& days)
{
    int peak = 0;
    for (const HistorySummary::Day& day : days)
        peak = std::max(peak, day.taken + day.skipped);
    return peak;
}

// `label` is the one difference between the week's and the month's chart; both keep the order of
// `days`.
QVariantList chartOf(const QList<HistorySummary::Day>& days, QString (*label)(const QDate&))
{
    QVariantList chart;
    for (const HistorySummary::Day& day : days) {
        chart.append(QVariantMap{{QStringLiteral("label"), label(day.date)},
                                 {QStringLiteral("description"), dayDescription(day.date, day.taken, day.skipped)},
                                 {QStringLiteral("taken"), day.taken},
                                 {QStringLiteral("skipped"), day.skipped}});
    }
    return chart;
}

// Quick breaks get a fixed title; the entry's own name is not used for them.
QString scheduleName(const HistorySummary::Schedule& schedule)
{
    return schedule.quick ? QStringLiteral("Quick breaks") : schedule.name;
}

} // namespace

StatisticsModel::StatisticsModel(QObject* parent) : QObject(parent)
{
    // The timer fires once per start; summarize starts it again, which keeps the day changes
    // coming.
    m_dayEnd.setSingleShot(true);
    m_dayEnd.setTimerType(Qt::VeryCoarseTimer);
    connect(&m_dayEnd, &QTimer::timeout, this, &StatisticsModel::fetch);
}

void StatisticsModel::componentComplete()
{
    if (!m_program) {
        qCWarning(lcInterface, "The statistics lack the program and show nothing");
        return;
    }
    m_history = m_program->history();
    if (m_history)
        connect(m_history, &BreakHistory::changed, this, &StatisticsModel::fetch);
    // Runs without a history too, so the page gets an empty summary and counts as loaded; without
    // a program it stays unloaded.
    fetch();
}

// Before the program is set the zone is only stored, and the fetch from componentComplete uses it.
void StatisticsModel::setTimeZone(const QTimeZone& zone)
{
    m_zone = zone;
    if (m_program)
        fetch();
}

void StatisticsModel::fetch()
{
    if (!m_history) {
        // Nothing is kept, so there is nothing to show.
        summarize({});
        return;
    }
    const HistorySummary::Period period = HistorySummary::periodAt(m_program->clock().nowMs(), m_zone);
    // The answer goes through summarize, as the empty case above does, so the figures are set in
    // one place.
    m_history->fetch(period, this, [this](const HistoryEvents& events) { summarize(events); });
}

// Rebuilds the figures from the events, then arms the timer and signals last, so readers of the
// properties see one consistent set.
void StatisticsModel::summarize(const HistoryEvents& events)
{
    const qint64 now = m_program->clock().nowMs();
    m_summary = HistorySummary::of(events, now, m_zone);
    m_loaded = true;
    // last() needs at least that many entries, so the summary must list seven days or more even
    // when there are no events.
    const QList<HistorySummary::Day> week = m_summary.days.last(weekDays);
    m_week = chartOf(week, &weekdayLabel);
    m_weekPeak = peakOf(week);
    m_month = chartOf(m_summary.days, &monthDayLabel);
    m_monthPeak = peakOf(m_summary.days);
    m_schedules.clear();
    for (const HistorySummary::Schedule& schedule : std::as_const(m_summary.schedules)) {
        m_schedules.append(
            QVariantMap{{QStringLiteral("name"), scheduleName(schedule)},
                        {QStringLiteral("taken"), schedule.taken},
                        {QStringLiteral("skipped"), schedule.skipped},
                        {QStringLiteral("averageBeforeSkip"), averageText(schedule.averageSecondsBeforeSkip)}});
    }
    // `to` is the end of the present local day: two hours before it the wait is 7,200,000 + 1,000
    // ms. Starting a running timer restarts it, so a single wake-up is pending however often the
    // history changes.
    const qint64 untilTomorrow = HistorySummary::periodAt(now, m_zone).to - now + dayEndMarginMs;
    m_dayEnd.start(std::chrono::milliseconds(untilTomorrow));
    emit summaryChanged();
}

bool StatisticsModel::anythingToday() const
{
    // Shown seconds count on their own: a break on screen that was neither taken, skipped nor
    // postponed still makes the day non-empty.
    const HistorySummary::Today& today = m_summary.today;
    return today.taken + today.skipped + today.postponed > 0 || today.secondsShown > 0;
}

bool StatisticsModel::anythingRecent() const
{
    return std::any_of(m_summary.days.cbegin(), m_summary.days.cend(),
                       [](const HistorySummary::Day& day) { return day.taken + day.skipped > 0; });
}

QString StatisticsModel::takenText() const
{
    return QString::number(m_summary.today.taken);
}

QString StatisticsModel::skippedText() const
{
    return QString::number(m_summary.today.skipped);
}

QString StatisticsModel::postponedText() const
{
    return QString::number(m_summary.today.postponed);
}

QString StatisticsModel::minutesText() const
{
    // The `::` is needed: the member of the same name hides the free function and takes no
    // arguments.
    return ::minutesText(m_summary.today.secondsShown);
}

QString StatisticsModel::dueShareText() const
{
    return percentText(m_summary.today.dueShare);
}

QString StatisticsModel::streakText() const
{
    return ::streakText(m_summary.streakDays);
}
