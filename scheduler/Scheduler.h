// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakDefinition.h"
#include "scheduler/ScheduleState.h"
#include "scheduler/TickRules.h"

#include <QJsonObject>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class BreakStore;
class BreakWindows;
class Clock;
class IdleMonitor;
class KeyValueStore;
class Notices;
class SettingsStore;
class SoundCue;
class StatusStore;
class ZoneOffsets;

// Counts down to the next break inside the working hours, starts breaks and quick breaks, opens
// their windows and keeps a running break across restarts. One per process; tick() is public so
// tests can drive it with a fake clock.
class Scheduler : public QObject
{
    Q_OBJECT

public:
    // A break whose windows have not appeared by then is given up and opened again.
    static constexpr qint64 windowOpenTimeoutMs = 5000;
    // A pause moves every time on each tick; the disk hears of it at most this often, and when the
    // pause ends. A kill loses at most this much of the shift, so a break comes only that much sooner.
    static constexpr qint64 pauseSaveIntervalMs = 15'000;

    struct Services
    {
        const Clock& clock;
        KeyValueStore& store;
        SettingsStore& settings;
        BreakStore& breaks;
        StatusStore& status;
        BreakWindows& windows;
        Notices& notices;
        SoundCue& sound;
        IdleMonitor& idle;
    };

    explicit Scheduler(const Services& services, QObject* parent = nullptr);
    ~Scheduler() override;

    void init();
    void stop();
    void tick();
    // Carries any of name, description, icon, durationSeconds, skipAfterSeconds.
    Q_INVOKABLE void triggerQuickBreak(const QJsonObject& request);
    Q_INVOKABLE void shutdown();

    void saveState();
    void recalculate(const BreakList& breaks, const BreakList* previousBreaks = nullptr);
    bool isWithinWorkingHours(qint64 time, const BreakDefinition& breakDefinition);
    void updateGlobalNextBreak(const BreakList& breaks);
    void spawnBreakWindow(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt);

    const ScheduleState& state() const { return m_state; }
    bool isInitialized() const { return m_initialized; }
    bool isWindowSpawnLocked() const { return m_windowSpawnLock; }

private:
    struct Opening;
    // Carries out what the tick rules decided, one effect after the other.
    struct EffectApplier;

    TickRules::TickInput tickInput(qint64 now) const;
    void savePauseShift(qint64 now);
    void saveUnsavedPauseShift();
    void playCueFor(const BreakDefinition& breakDefinition);
    bool breakWindowsStillOpen() const;
    bool openingTimedOut(qint64 now) const;
    void onWindowCreated();
    // The first window of the opening to go away, or to fail to appear, decides how the break goes on.
    void endOpening(const QString& window, bool windowFailed);
    // Closes the opening's windows but `goneWindow` and lets the scheduler tick again.
    void finishOpening(const QString& goneWindow);
    const ZoneOffsets& zoneOffsets();

    Services m_services;
    ScheduleState m_state;
    QTimer m_timer;
    bool m_initialized = false;
    bool m_observing = false;
    bool m_windowSpawnLock = false;
    // The latest opening, kept after it ended so its stragglers are recognised.
    std::unique_ptr<Opening> m_opening;
    std::optional<std::pair<QString, qint64>> m_noticeSentFor;
    // The running break (id, start) whose windows could not be shown the last time they were opened.
    std::optional<std::pair<QString, qint64>> m_failedToShow;
    std::unique_ptr<ZoneOffsets> m_zoneOffsets;
    std::optional<qint64> m_lastSaveAt;
    bool m_pauseShiftUnsaved = false;
};
