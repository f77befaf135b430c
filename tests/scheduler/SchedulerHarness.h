// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FakeBreakWindows.h"
#include "FakeClock.h"
#include "FakeDesktopMoment.h"
#include "FakeHistoryRecorder.h"
#include "FakeIdleTime.h"
#include "FakeNotices.h"
#include "TempStoreFile.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "scheduler/IdleMonitor.h"
#include "scheduler/Scheduler.h"
#include "scheduler/SoundCue.h"
#include "scheduler/StatusStore.h"
#include "store/KeyValueStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// The scheduling parts of one program on a fake clock and desktop, for the scheduler's tests.
namespace SchedulerHarness {

inline constexpr qint64 minute = 60'000;

inline qint64 utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

class CountingCue final : public SoundCue
{
public:
    void playSound() override { ++plays; }
    int plays = 0;
};

inline BreakDefinition makeBreak(const char* id, int intervalMinutes, int durationSeconds = 120)
{
    BreakDefinition b;
    b.id = QString::fromLatin1(id);
    b.name = QString::fromLatin1(id).toUpper();
    b.intervalMinutes = intervalMinutes;
    b.durationSeconds = durationSeconds;
    b.activeDays = {0, 1, 2, 3, 4, 5, 6};
    b.startTime = QStringLiteral("00:00");
    b.endTime = QStringLiteral("23:59");
    return b;
}

// One program's worth of scheduling parts on a fake clock and desktop, sharing a store file so a
// second Harness on the same file is a restart.
struct Harness
{
    explicit Harness(const TempStoreFile& file, qint64 startMs = utc("2026-03-02T10:00:00Z"))
        : file(file), clock(startMs), store(file.path(), clock), settings(store, [] { return false; }), breaks(store),
          status(clock), idle(clock, settings, status, idleTime),
          scheduler({clock, store, settings, breaks, status, windows, notices, cue, idle, moment, history})
    {
        settings.loadSettings();
        breaks.loadBreaks();
    }

    // Working hours every day, all day, in UTC, so the tests do not depend on the machine's zone.
    void allDayUtc()
    {
        setHours({0, 1, 2, 3, 4, 5, 6}, "00:00", "23:59");
    }
    void setHours(const QList<int>& days, const char* start, const char* end, const char* zone = "UTC")
    {
        QJsonArray dayArray;
        for (int d : days)
            dayArray.append(d);
        settings.updateSettings({{"workingHours", QJsonObject{{"activeDays", dayArray},
                                                              {"startTime", start},
                                                              {"endTime", end},
                                                              {"timezone", zone}}}});
    }
    // Two monitors side by side, a break window on each.
    void breaksOnTwoMonitors()
    {
        settings.updateSettings({{"displayTarget", "all"}});
        windows.setMonitors({{"A", {0, 0}, {800, 600}}, {"B", {800, 0}, {800, 600}}});
    }
    void setBreaks(const BreakList& list)
    {
        for (const BreakDefinition& b : breaks.breaks())
            breaks.deleteBreak(b.id);
        for (const BreakDefinition& b : list)
            breaks.addBreak(b);
    }
    void tickFor(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advanceMs(1000);
            scheduler.tick();
        }
    }
    // Ticks until a break runs; answers how many seconds that took, or -1 when none started.
    int tickUntilBreak(int maxSeconds)
    {
        for (int second = 1; second <= maxSeconds; ++second) {
            tickFor(1);
            if (status.activeBreak())
                return second;
        }
        return -1;
    }
    // Ticks, answering how many of the ticks changed the store file.
    int tickCountingFileChanges(int seconds)
    {
        store.flush();
        QByteArray onDisk = file.readRaw();
        int changes = 0;
        for (int i = 0; i < seconds; ++i) {
            tickFor(1);
            store.flush();
            const QByteArray written = file.readRaw();
            if (written != onDisk)
                ++changes;
            onDisk = written;
        }
        return changes;
    }
    QJsonObject stateOnDisk()
    {
        store.flush();
        return file.readObject().value("restova_schedule_state_v1").toObject();
    }
    qint64 timeOf(const char* id) const { return scheduler.state().nextTriggerTimes.value(QString::fromLatin1(id)); }
    QJsonObject storedState() { return store.readStored("restova_schedule_state_v1").toObject(); }
    QString nextId() const { return status.nextBreak() ? status.nextBreak()->id : QString(); }

    const TempStoreFile& file;
    FakeClock clock;
    KeyValueStore store;
    SettingsStore settings;
    BreakStore breaks;
    StatusStore status;
    FakeBreakWindows windows;
    FakeNotices notices;
    FakeIdleTime idleTime;
    CountingCue cue;
    IdleMonitor idle;
    FakeDesktopMoment moment;
    FakeHistoryRecorder history;
    Scheduler scheduler;
};

} // namespace SchedulerHarness
