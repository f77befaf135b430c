// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/Scheduler.h"

#include "base/BreakPage.h"
#include "base/Clock.h"
#include "base/Moments.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "model/StoredRecordReader.h"
#include "scheduler/BreakWindowTargets.h"
#include "scheduler/BreakWindows.h"
#include "scheduler/HoursWindow.h"
#include "scheduler/IdleMonitor.h"
#include "scheduler/Notices.h"
#include "scheduler/SchedulerLog.h"
#include "scheduler/SoundCue.h"
#include "scheduler/StatusStore.h"
#include "scheduler/TriggerPlacement.h"
#include "scheduler/ZoneOffsets.h"
#include "store/KeyValueStore.h"

#include <QDebug>

#include <variant>

// The windows of one break, from the request until the first of them goes away.
struct Scheduler::Opening
{
    BreakDefinition breakDefinition;
    qint64 requestedAt = 0;
    bool anyCreated = false;
    bool ended = false;
};

namespace {

BreakPage breakPageOf(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt)
{
    const QString skip =
        breakDefinition.skipAfterSeconds ? QString::number(*breakDefinition.skipAfterSeconds) : QString();
    return {breakDefinition.id,   startedAt, endsAt, breakDefinition.name, breakDefinition.description,
            breakDefinition.icon, skip};
}

BreakDefinition quickBreakRecord(qint64 now, const QJsonObject& request)
{
    BreakDefinition record;
    record.id = QStringLiteral("quick-break-") + QString::number(now);
    record.name = QStringLiteral("Quick Break");
    record.intervalMinutes = 0;
    record.activeDays = {0, 1, 2, 3, 4, 5, 6};
    record.startTime = QStringLiteral("00:00");
    record.endTime = QStringLiteral("23:59");
    // The form has checked the request; anything unusable keeps the default.
    StoredRecordReader reader(request);
    reader.read(QStringLiteral("name"), record.name);
    reader.read(QStringLiteral("description"), record.description);
    reader.read(QStringLiteral("icon"), record.icon);
    reader.read(QStringLiteral("durationSeconds"), record.durationSeconds, 1);
    int skipAfterSeconds = 60;
    reader.read(QStringLiteral("skipAfterSeconds"), skipAfterSeconds, 0);
    record.skipAfterSeconds = skipAfterSeconds;
    return record;
}

} // namespace

Scheduler::Scheduler(const Services& services, QObject* parent) : QObject(parent), m_services(services)
{
    m_timer.setInterval(int(TickRules::tickIntervalMs));
    // A coarse timer may run a tick late enough to skip the one second that sends the two-minute notice.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::tick);
    connect(&m_services.windows, &BreakWindows::windowCreated, this, &Scheduler::onWindowCreated);
    connect(&m_services.windows, &BreakWindows::windowDestroyed, this,
            [this](const QString& window) { endOpening(window, false); });
    connect(&m_services.windows, &BreakWindows::windowFailed, this,
            [this](const QString& window) { endOpening(window, true); });
    // A pause, or an idle spell that held a due break, has ended: what it shifted goes to disk now.
    connect(&m_services.status, &StatusStore::isPausedChanged, this, &Scheduler::saveUnsavedPauseShift);
    connect(&m_services.status, &StatusStore::isIdleChanged, this, &Scheduler::saveUnsavedPauseShift);
}

Scheduler::~Scheduler() = default;

void Scheduler::init()
{
    if (m_initialized)
        return;
    const qint64 now = m_services.clock.nowMs();
    const QJsonValue stored = m_services.store.readStored(QLatin1String(ScheduleState::storeKey));
    if (stored.isObject())
        m_state = ScheduleState::fromJson(stored);

    if (m_state.activeBreakSession) {
        if (now >= m_state.activeBreakSession->endsAt) {
            qCInfo(lcScheduler) << "[Scheduler] Active break naturally completed during downtime.";
            m_state.activeBreakSession.reset();
            saveState();
        } else {
            qCWarning(lcScheduler) << "[Scheduler] Interrupted active break detected on startup!";
        }
    }

    if (!m_observing) {
        m_observing = true;
        connect(&m_services.breaks, &BreakStore::breaksChanged, this,
                [this](const BreakList& breaks, const BreakList& previous) { recalculate(breaks, &previous); });
        connect(&m_services.settings, &SettingsStore::settingsUpdated, this, [this](const QStringList& fields) {
            if (fields.contains(QLatin1String("workingHours")))
                recalculate(m_services.breaks.breaks());
        });
    }

    recalculate(m_services.breaks.breaks());
    m_services.idle.init();
    m_timer.start();
    m_initialized = true;
}

void Scheduler::stop()
{
    saveUnsavedPauseShift();
    m_timer.stop();
    m_services.idle.stop();
    m_initialized = false;
}

// Every effect's state change is already in m_state; what is left is telling the world, in order.
struct Scheduler::EffectApplier
{
    Scheduler& scheduler;
    qint64 now;

    void operator()(const TickRules::Effect::ReportMissingWindows&) const
    {
        qCWarning(lcScheduler) << "[Scheduler] Found activeBreakSession without a window. Respawning instantly!";
    }
    void operator()(const TickRules::Effect::Respawn& respawn) const
    {
        const BreakSession& session = *scheduler.m_state.activeBreakSession;
        scheduler.m_windowSpawnLock = true;
        scheduler.m_services.status.setActiveBreak(respawn.breakDefinition);
        scheduler.spawnBreakWindow(respawn.breakDefinition, session.startedAt, session.endsAt);
    }
    void operator()(const TickRules::Effect::DropSession&) const { scheduler.saveState(); }
    void operator()(const TickRules::Effect::ResumeExpiredPause&) const
    {
        scheduler.m_services.status.resumeScheduler();
    }
    void operator()(const TickRules::Effect::ShiftForPause&) const { scheduler.savePauseShift(now); }
    void operator()(const TickRules::Effect::HoldWhileIdle&) const
    {
        qCInfo(lcScheduler) << "[Scheduler] User is idle. Pausing Restova until return.";
        scheduler.savePauseShift(now);
    }
    void operator()(const TickRules::Effect::Postpone& postpone) const
    {
        qCInfo(lcScheduler).noquote() << "[Scheduler] User is idle. Postponing break:" << postpone.name;
        scheduler.saveState();
    }
    void operator()(const TickRules::Effect::PlaceNextBreak&) const
    {
        scheduler.updateGlobalNextBreak(scheduler.m_services.breaks.breaks());
    }
    void operator()(const TickRules::Effect::SendNotice& notice) const
    {
        scheduler.m_noticeSentFor = std::pair(notice.breakId, notice.at);
        scheduler.m_services.notices.show(
            QStringLiteral("Restova"), notice.name + QStringLiteral(" in 2 minutes."), [](const QString& error) {
                qCWarning(lcScheduler).noquote() << "[Scheduler] Notification failed" << error;
            });
    }
    void operator()(const TickRules::Effect::CountDown& countDown) const
    {
        scheduler.m_services.status.setRemainingSeconds(countDown.remainingSeconds);
    }
    void operator()(const TickRules::Effect::StartBreak& start) const
    {
        const BreakDefinition& started = start.breakDefinition;
        const BreakSession& session = *scheduler.m_state.activeBreakSession;
        StatusStore& status = scheduler.m_services.status;
        status.setRemainingSeconds(0.0);
        qCInfo(lcScheduler).noquote() << "[Scheduler] Triggering break:" << started.name;
        scheduler.m_windowSpawnLock = true;
        status.setActiveBreak(started);
        scheduler.playCueFor(started);
        scheduler.saveState();
        scheduler.spawnBreakWindow(started, session.startedAt, session.endsAt);
    }
};

void Scheduler::tick()
{
    const qint64 now = m_services.clock.nowMs();
    if (m_services.status.activeBreak() || m_windowSpawnLock) {
        if (openingTimedOut(now)) {
            qCWarning(lcScheduler) << "[Scheduler] Break windows did not open; trying again.";
            finishOpening(QString());
        }
        return;
    }

    TickRules::TickOutcome outcome =
        TickRules::decideTick(tickInput(now), m_services.settings.settings(), m_services.breaks.breaks(), m_state);
    if (outcome.state)
        m_state = std::move(*outcome.state);
    // The effects own what they carry: the status and the list they came from may change on the way.
    const EffectApplier apply{*this, now};
    for (const TickRules::TickEffect& effect : std::as_const(outcome.effects))
        std::visit(apply, effect);
}

TickRules::TickInput Scheduler::tickInput(qint64 now) const
{
    const StatusStore& status = m_services.status;
    TickRules::TickInput input;
    input.now = now;
    input.nextBreak = status.nextBreak() ? &*status.nextBreak() : nullptr;
    input.nextBreakAt = status.nextBreakAt();
    input.isPaused = status.isPaused();
    input.pauseExpiration = status.pauseExpiration();
    input.isIdle = status.isIdle();
    input.windowsClosing = breakWindowsStillOpen();
    input.noticeSentFor = m_noticeSentFor ? &*m_noticeSentFor : nullptr;
    return input;
}

void Scheduler::triggerQuickBreak(const QJsonObject& request)
{
    StatusStore& status = m_services.status;
    if (status.activeBreak() || m_windowSpawnLock || breakWindowsStillOpen()) {
        // The running break goes on; a second one on top of it would only confuse its windows.
        qCInfo(lcScheduler) << "[Scheduler] A break is already running; Quick Break not started.";
        return;
    }
    const qint64 now = m_services.clock.nowMs();
    const BreakDefinition record = quickBreakRecord(now, request);
    qCInfo(lcScheduler).noquote() << "[Scheduler] Triggering Quick Break:" << record.name;
    m_windowSpawnLock = true;
    status.setActiveBreak(record);

    const qint64 end = Moments::later(now, Moments::secondsInMs(record.durationSeconds));
    const qint64 skipAllowedAt = Moments::later(now, Moments::secondsInMs(*record.skipAfterSeconds));
    TriggerPlacement::QuickBreakClearance clearance =
        TriggerPlacement::clearForQuickBreak(m_state.nextTriggerTimes, end, m_services.breaks.breaks());
    for (const QString& moved : std::as_const(clearance.moved))
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("[Scheduler] Skipping scheduled break '%1' because it overlaps with Quick Break.")
                   .arg(moved);
    m_state.nextTriggerTimes = std::move(clearance.times);

    m_state.activeBreakSession = BreakSession{record.id, now, end, skipAllowedAt};
    playCueFor(record);
    saveState();
    spawnBreakWindow(record, now, end);
}

void Scheduler::shutdown()
{
    qCInfo(lcScheduler) << "[Scheduler] Intentional shutdown requested. Clearing active break state.";
    m_state.activeBreakSession.reset();
    saveState();
    m_services.store.flush();
    stop();
}

void Scheduler::saveState()
{
    m_lastSaveAt = m_services.clock.nowMs();
    m_pauseShiftUnsaved = false;
    m_services.store.writeStored(QLatin1String(ScheduleState::storeKey), m_state.toJson());
}

void Scheduler::savePauseShift(qint64 now)
{
    // A clock set back counts as time passed, or the saves would stop until it caught up.
    const bool savedLately = m_lastSaveAt && now >= *m_lastSaveAt && now - *m_lastSaveAt < pauseSaveIntervalMs;
    if (savedLately)
        m_pauseShiftUnsaved = true;
    else
        saveState();
}

void Scheduler::saveUnsavedPauseShift()
{
    if (m_pauseShiftUnsaved)
        saveState();
}

void Scheduler::recalculate(const BreakList& breaks, const BreakList* previousBreaks)
{
    const qint64 now = m_services.clock.nowMs();
    if (auto started = TriggerPlacement::startNewSchedules(m_state.nextTriggerTimes, now, breaks, previousBreaks)) {
        m_state.nextTriggerTimes = std::move(*started);
        saveState();
    }
    updateGlobalNextBreak(breaks);
}

bool Scheduler::isWithinWorkingHours(qint64 time, const BreakDefinition& breakDefinition)
{
    return HoursWindow(m_services.settings.settings().workingHours, breakDefinition).contains(time, zoneOffsets());
}

void Scheduler::updateGlobalNextBreak(const BreakList& breaks)
{
    const qint64 now = m_services.clock.nowMs();
    TriggerPlacement::NextBreakChoice choice = TriggerPlacement::chooseNextBreak(
        m_state.nextTriggerTimes, now, m_services.settings.settings().workingHours, zoneOffsets(), breaks);
    if (choice.movedTimes) {
        m_state.nextTriggerTimes = std::move(*choice.movedTimes);
        saveState();
    }
    m_services.status.setNextBreak(choice.next, choice.at);
    m_services.status.setRemainingSeconds(choice.remainingSeconds);
}

void Scheduler::spawnBreakWindow(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt)
{
    const AppSettings& settings = m_services.settings.settings();
    const auto targets =
        breakWindowTargets(settings.displayTarget.value(), settings.selectedMonitorName, m_services.windows.monitors());

    // Made before the windows are asked for: the desktop may report one created at once.
    m_opening = std::make_unique<Opening>();
    m_opening->breakDefinition = breakDefinition;
    m_opening->requestedAt = m_services.clock.nowMs();
    // Read at every opening, so a change made during a break shows from the next one (or its respawn).
    const auto presentation =
        settings.fullscreenBreakMode ? BreakWindows::Presentation::FullScreen : BreakWindows::Presentation::Windowed;
    m_services.windows.open(targets, breakPageOf(breakDefinition, startedAt, endsAt).address(), presentation);
    m_windowSpawnLock = false;
}

void Scheduler::onWindowCreated()
{
    if (m_opening)
        m_opening->anyCreated = true;
}

void Scheduler::endOpening(const QString& window, bool windowFailed)
{
    if (!m_opening || m_opening->ended)
        return;
    const BreakDefinition ended = m_opening->breakDefinition;
    if (m_state.activeBreakSession) {
        const qint64 now = m_services.clock.nowMs();
        const BreakSession& session = *m_state.activeBreakSession;
        const std::pair<QString, qint64> running{session.breakId, session.startedAt};
        if (windowFailed && m_failedToShow == running) {
            // Opening it a third time would fail the same way; a break nobody can see must not hold the day.
            qCWarning(lcScheduler).noquote()
                << "[Scheduler] Break windows could not be shown twice in a row. Ending the break:" << ended.name;
            m_failedToShow.reset();
            m_state.activeBreakSession.reset();
            saveState();
        } else if (now < session.skipAllowedAt && now < session.endsAt) {
            // A window of a multi-monitor opening may have appeared while another failed: still a failure.
            m_failedToShow = windowFailed ? std::optional(running) : std::nullopt;
            if (windowFailed)
                qCWarning(lcScheduler) << "[Scheduler] Break window could not be shown. It will be opened again.";
            else
                qCWarning(lcScheduler)
                    << "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.";
        } else {
            m_failedToShow.reset();
            m_state.activeBreakSession.reset();
            // The end is heard only for a break that was seen.
            if (!windowFailed)
                playCueFor(ended);
            saveState();
        }
    }
    finishOpening(window);
    updateGlobalNextBreak(m_services.breaks.breaks());
}

void Scheduler::finishOpening(const QString& goneWindow)
{
    m_opening->ended = true;
    m_services.windows.closeAllBut(goneWindow);
    m_services.status.setActiveBreak(std::nullopt);
}

bool Scheduler::breakWindowsStillOpen() const
{
    return m_opening && m_services.windows.anyOpen();
}

bool Scheduler::openingTimedOut(qint64 now) const
{
    return m_opening && !m_opening->ended && !m_opening->anyCreated &&
           Moments::between(m_opening->requestedAt, now) >= windowOpenTimeoutMs;
}

void Scheduler::playCueFor(const BreakDefinition& breakDefinition)
{
    // A break's own "Play Sound" switch silences its cues; the global switch still rules them all.
    if (breakDefinition.soundEnabled)
        m_services.sound.playSound();
}

const ZoneOffsets& Scheduler::zoneOffsets()
{
    const QByteArray zoneId = zoneIdOf(m_services.settings.settings().workingHours);
    if (!m_zoneOffsets || m_zoneOffsets->zoneId() != zoneId)
        m_zoneOffsets = std::make_unique<ZoneOffsets>(zoneId);
    return *m_zoneOffsets;
}
