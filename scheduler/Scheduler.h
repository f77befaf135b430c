// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"
#include "model/BreakDefinition.h"
#include "scheduler/AwaySpell.h"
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
class DesktopMoment;
class HistoryRecorder;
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
    // How far a postpone moves the next break.
    static constexpr qint64 postponeMs = 5 * 60'000;
    // Ticks that stop this long while the machine was going to sleep mean it slept: the tick is the wake.
    static constexpr qint64 wakeGapMs = 5000;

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
        DesktopMoment& moment;
        HistoryRecorder& history;
    };

    explicit Scheduler(const Services& services, QObject* parent = nullptr);
    ~Scheduler() override;

    void init();
    void stop();
    void tick();
    // Carries any of name, description, icon, durationSeconds, skipAfterSeconds.
    Q_INVOKABLE void triggerQuickBreak(const QJsonObject& request);
    Q_INVOKABLE void shutdown();
    // Puts the next break off by five minutes, from the tray; refused (and logged) when the status does not
    // allow it.
    Q_INVOKABLE void postponeNextBreak();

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
    // A due break held back, or moved on while the user is away: since when, why, and how often it moved.
    struct Hold
    {
        QString name;
        qint64 since = 0;
        HistoryEvent::Reason reason;
        int times = 1;
    };
    // Carries out what the tick rules decided, one effect after the other.
    struct EffectApplier;

    TickRules::TickInput tickInput(qint64 now) const;
    std::optional<TickRules::HoldReason> currentHoldReason() const;
    // updateGlobalNextBreak at a moment already taken.
    void placeNextBreak(const BreakList& breaks, qint64 now);
    // Every hold ends: a break the lock screen held comes at the next tick.
    void releaseHolds(qint64 now);
    // Why the break `breakId` may not be put off or started from its notice now; nothing when it may.
    std::optional<QString> noticeActionRefusal(const QString& breakId) const;
    std::optional<QString> postponeRefusal(const QString& breakId) const;
    // The break's name, or its id when it is gone from the list.
    QString nameOf(const QString& breakId) const;
    // Logs the refusal of `what` for the break, when there is one.
    bool allowed(const char* what, const std::optional<QString>& refusal, const QString& breakId) const;
    void postpone(const QString& breakId, HistoryEvent::Reason origin);
    void startFromNotice(const QString& breakId);
    void refreshPostponeAllowed();
    void showNotice(const TickRules::Effect::SendNotice& notice);
    void onIdleChanged();
    void onSessionLockChanged(bool locked);
    void onSleepChanged(bool asleep);
    // Time away that ended counts as every break it was long enough for, where the user wants it so.
    void finishAway(const std::optional<AwaySpell::Span>& spell);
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
    // Since when the session's windows have been on screen, if they have.
    std::optional<qint64> shownSinceOf(const BreakSession& session) const;
    // The history hears how the running break ended.
    void recordBreak(const BreakSession& session, const QString& name, HistoryEvent::Outcome outcome, qint64 endedAt,
                     std::optional<qint64> shownSince);
    // The stretch `breakId` was held or moved on is over.
    void recordHold(const QString& breakId, const Hold& hold, qint64 endedAt);
    using Stretches = QHash<QString, Hold>;
    // A minute more of the break's stretch, which starts now if it is not under way.
    static void moveOn(Stretches& stretches, const QString& breakId, const QString& name, HistoryEvent::Reason reason,
                       qint64 now);
    // The break's stretch, if one is under way, ends and is recorded.
    void endStretch(Stretches& stretches, const QString& breakId, qint64 endedAt);
    void endStretches(Stretches& stretches, qint64 endedAt);
    // A session left from before this start: reopened, or over while the program was not running.
    void recordLeftoverSession(qint64 now);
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
    Stretches m_holds;
    Stretches m_idlePostponements;
    // Postpones of each break since it last came.
    QHash<QString, int> m_postponesInARow;
    AwaySpell m_away;
    std::optional<qint64> m_lastTickAt;
};
