// SPDX-License-Identifier: GPL-3.0-or-later
// The scheduler's hot paths: placing unplaceable schedules (the worst case of the next-break search)
// against the same search with a QDateTime conversion per moment, and one counting tick.
#include "FakeBreakWindows.h"
#include "FakeClock.h"
#include "FakeDesktopMoment.h"
#include "FakeHistoryRecorder.h"
#include "FakeIdleTime.h"
#include "FakeNotices.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "scheduler/IdleMonitor.h"
#include "scheduler/Scheduler.h"
#include "scheduler/SoundCue.h"
#include "scheduler/StatusStore.h"
#include "store/KeyValueStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimeZone>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace {

// Runs the scheduler on a fake clock and fake desktop parts, with a store in a temporary folder,
// and takes two measurements. The first sets working hours that no minute satisfies and times the
// scheduler's search and the plain QDateTime one in turn on the same breaks. The second opens the
// hours all day and times a long run of ticks, counting heap allocations through the global
// operators replaced below. The settings of the second overwrite those of the first, so the two
// cannot be swapped or mixed.
std::atomic<long> allocations{0};

class SilentCue final : public SoundCue
{
public:
    void playSound() override {}
};

// Takes its own copy because sorting reorders the samples. There must be at least one; of 21 it
// returns the one at index 10, with ten on either side.
double medianOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The reference: the same stepping, reading each moment through QDateTime in the zone.
int referenceSearch(const BreakList& breaks, qint64 now, const QTimeZone& zone)
{
    int placed = 0;
    for (const BreakDefinition& schedule : breaks) {
        qint64 time = now + qint64(schedule.intervalMinutes) * 60'000;
        int steps = 0;
        // The step limit ends a search that would otherwise never stop, since the hours below
        // match no moment.
        for (; steps < 10'000; ++steps) {
            const QDateTime local = QDateTime::fromMSecsSinceEpoch(time, zone);
            // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0, so the days
            // run from 0 to 6.
            const int weekday = local.date().dayOfWeek() % 7;
            const QString hhmm = local.time().toString(QStringLiteral("HH:mm"));
            // No text is both at or after "22:00" and before "06:00", so the break is never
            // reached and each schedule takes all 10,000 steps.
            if (schedule.activeDays.contains(weekday) && hhmm >= QLatin1String("22:00") && hhmm < QLatin1String("06:00"))
                break;
            time += qint64(schedule.intervalMinutes) * 60'000;
        }
        // Adds 1 only for a search that stopped before the limit.
        placed += steps < 10'000;
    }
    return placed;
}

} // namespace

// Replaces the global operator, so whatever allocates through it is counted. Memory taken straight
// from malloc, as Qt's strings and lists do for their data, does not show in the count.
void* operator new(std::size_t size)
{
    ++allocations;
    // malloc(0) may return null, which would be taken for running out of memory here; a size of 0
    // therefore asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Must be replaced together with operator new: what came from malloc has to go back through free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
// The form the compiler may call when it knows the size; it has to release in the same way.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    FakeClock clock;
    KeyValueStore store(dir.filePath(QStringLiteral("restova_store.json")), clock);
    SettingsStore settings(store, [] { return false; });
    BreakStore breaks(store);
    StatusStore status(clock);
    FakeBreakWindows windows;
    FakeNotices notices;
    FakeIdleTime idleTime;
    SilentCue cue;
    IdleMonitor idle(clock, settings, status, idleTime);
    FakeDesktopMoment moment;
    FakeHistoryRecorder history;
    // Declared after everything it is handed, so it is destroyed before them.
    Scheduler scheduler({clock, store, settings, breaks, status, windows, notices, cue, idle, moment, history});
    settings.loadSettings();
    breaks.loadBreaks();

    // Overnight working hours contain no minute: every schedule takes all 10,000 steps.
    settings.updateSettings({{"workingHours", QJsonObject{{"activeDays", QJsonArray{0, 1, 2, 3, 4, 5, 6}},
                                                          {"startTime", "22:00"},
                                                          {"endTime", "06:00"},
                                                          {"timezone", "Europe/Berlin"}}}});
    scheduler.init();
    const QTimeZone berlin("Europe/Berlin");

    std::vector<double> ours;
    std::vector<double> reference;
    // Both searches run in every round, so a slow spell of the machine falls on both alike, and
    // the odd number of rounds gives the median a true middle.
    for (int round = 0; round < 21; ++round) {
        QElapsedTimer timer;
        timer.start();
        scheduler.updateGlobalNextBreak(breaks.breaks());
        ours.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const int placed = referenceSearch(breaks.breaks(), clock.nowMs(), berlin);
        reference.push_back(timer.nsecsElapsed() / 1e6);
        // A placed schedule would mean a search stopped early, and the times would no longer be
        // those of the worst case.
        if (placed != 0 || status.nextBreak())
            std::puts("unexpected: a schedule was placed");
    }
    const double fastMs = medianOf(ours);
    const double plainMs = medianOf(reference);

    // A counting tick: working hours all day, the next break far ahead.
    settings.updateSettings({{"workingHours", QJsonObject{{"activeDays", QJsonArray{0, 1, 2, 3, 4, 5, 6}},
                                                          {"startTime", "00:00"},
                                                          {"endTime", "23:59"},
                                                          {"timezone", "UTC"}}}});
    // The loop below passes 100,000 seconds, about 1,667 minutes, far short of this interval.
    breaks.updateBreak(QStringLiteral("eye-rest"), {{"intervalMinutes", 100'000}});
    for (const char* id : {"water-break", "walking-break", "stretch-break"})
        breaks.toggleBreak(QString::fromLatin1(id));
    constexpr int ticks = 100'000;
    // One tick ahead of the measurement, so that work done only on the first tick after the
    // changes stays out of the averages.
    scheduler.tick();
    const long allocationsBefore = allocations.load();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ticks; ++i) {
        clock.advanceMs(1000);
        scheduler.tick();
    }
    // The advance of the fake clock is part of this time.
    const double nsPerTick = double(timer.nsecsElapsed()) / ticks;
    std::printf("counting tick: %.1f ns, %.2f allocations per tick\n", nsPerTick,
                double(allocations.load() - allocationsBefore) / ticks);
    // A ratio above 1 means the scheduler's search is the faster one.
    std::printf("worst-case next-break search: fast %.3f ms, plain %.3f ms, ratio %.1f\n", fastMs, plainMs,
                plainMs / fastMs);
    return 0;
}
