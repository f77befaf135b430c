// SPDX-License-Identifier: GPL-3.0-or-later
// The history's costs on a heavy user's two years (about 30,000 rows): one recorded event, written as the program
// writes it (one insert, its own transaction), and the statistics page's questions, a month and a year of events
// read and summed up.
#include "HistoryFixture.h"
#include "history/HistoryDatabase.h"
#include "history/HistorySummary.h"
#include "history/HistoryWorker.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Milliseconds to read the events of the period as the Statistics page does and sum them up, the median of several
// rounds.
double queryMs(HistoryWorker& worker, const HistorySummary::Period& period, qint64 now, const QTimeZone& zone)
{
    std::vector<double> samples;
    int taken = 0;
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer timer;
        timer.start();
        const HistoryEvents events = worker.fetch(period, now).value_or(HistoryEvents());
        taken += HistorySummary::of(events, now, zone).today.taken;
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (taken == 0)
        std::puts("unexpected: nothing taken today");
    return medianOf(samples);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QTimeZone zone("Europe/Berlin");
    // A Monday evening, after the day's breaks.
    const qint64 now = QDateTime(QDate(2026, 3, 2), QTime(19, 0), zone).toMSecsSinceEpoch();
    const HistoryEvents events = HistoryFixture::events(2 * 365, now, zone);

    HistoryDatabase database(dir.filePath(QStringLiteral("restova_history.sqlite3")));
    if (!database.open(now)) {
        std::puts("could not open the history");
        return 1;
    }
    std::vector<double> insertUs;
    insertUs.reserve(events.size());
    for (const HistoryEvent& event : events) {
        QElapsedTimer timer;
        timer.start();
        if (!database.insert(event, now)) {
            std::puts("could not write the history");
            return 1;
        }
        insertUs.push_back(timer.nsecsElapsed() / 1e3);
    }
    qint64 rows = 0;
    database.forEachEvent([&rows](const HistoryEvent&) { ++rows; });

    // The month whole; the year as the page reads it, whole from the recent days on.
    HistoryWorker worker(database.path());
    const HistorySummary::Period year = HistorySummary::periodAt(now, zone);
    const double monthMs = queryMs(worker, {year.recentFrom, year.recentFrom, year.to}, now, zone);
    const double yearMs = queryMs(worker, year, now, zone);
    std::printf("rows: %lld\n", static_cast<long long>(rows));
    std::printf("history: insert %.1f us, month query %.2f ms, year query %.2f ms\n", medianOf(insertUs), monthMs,
                yearMs);
    return 0;
}
