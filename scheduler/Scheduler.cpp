// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/Scheduler.h"

#include "base/BreakPage.h"
#include "base/Clock.h"
#include "base/Moments.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "model/StoredRecordReader.h"
#include "scheduler/BreakWindowTargets.h"
#include "scheduler/HoursWindow.h"
#include "scheduler/IdleMonitor.h"
#include "scheduler/SoundCue.h"
#include "scheduler/StatusStore.h"
#include "scheduler/ZoneOffsets.h"
#include "shell/DesktopShell.h"
#include "store/KeyValueStore.h"

#include <QDebug>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

// The windows of one break, from the request until the first of them goes away.
struct Scheduler::Opening
{
    BreakDefinition breakDefinition;
    QStringList labels;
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

constexpr qint64 msPerMinute = 60'000;

qint64 intervalMs(const BreakDefinition& breakDefinition)
{
    return qint64(breakDefinition.intervalMinutes) * msPerMinute;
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
    m_timer.setInterval(tickIntervalMs);
    // A coarse timer may run a tick late enough to skip the one second that sends the two-minute notice.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::tick);
    connect(&m_services.shell, &DesktopShell::windowCreated, this, &Scheduler::onWindowCreated);
    connect(&m_services.shell, &DesktopShell::windowDestroyed, this, &Scheduler::onWindowDestroyed);
    connect(&m_services.shell, &DesktopShell::windowFailed, this, &Scheduler::onWindowFailed);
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
            qInfo() << "[Scheduler] Active break naturally completed during downtime.";
            m_state.activeBreakSession.reset();
            saveState();
        } else {
            qWarning() << "[Scheduler] Interrupted active break detected on startup!";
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

void Scheduler::tick()
{
    StatusStore& status = m_services.status;
    const qint64 now = m_services.clock.nowMs();
    if (status.activeBreak() || m_windowSpawnLock) {
        if (openingTimedOut(now)) {
            qWarning() << "[Scheduler] Break windows did not open; trying again.";
            finishOpening(QString());
        }
        return;
    }

    if (m_state.activeBreakSession && respawnRunningBreak(now))
        return;

    const BreakList& breaks = m_services.breaks.breaks();
    if (status.isPaused()) {
        const auto expiration = status.pauseExpiration();
        if (expiration && now >= *expiration) {
            status.resumeScheduler();
        } else {
            shiftAllTriggerTimes(tickIntervalMs);
            savePauseShift(now);
            updateGlobalNextBreak(breaks);
            return;
        }
    }

    if (!status.nextBreak() || !status.nextBreakAt()) {
        updateGlobalNextBreak(breaks);
        return;
    }
    const BreakDefinition& next = *status.nextBreak();
    const qint64 nextAt = *status.nextBreakAt();
    const double remaining = double(Moments::between(now, nextAt)) / 1000.0;

    if (std::floor(remaining) == noticeSeconds)
        sendTwoMinuteNotice(next, nextAt);

    if (remaining > 0) {
        status.setRemainingSeconds(remaining);
        return;
    }

    if (status.isIdle()) {
        const IdleBehavior::Value behavior = m_services.settings.settings().idleBehavior.value();
        if (behavior == IdleBehavior::Pause) {
            qInfo() << "[Scheduler] User is idle. Pausing Restova until return.";
            shiftAllTriggerTimes(tickIntervalMs);
            savePauseShift(now);
            updateGlobalNextBreak(breaks);
            return;
        }
        if (behavior == IdleBehavior::Postpone) {
            qInfo().noquote() << "[Scheduler] User is idle. Postponing break:" << next.name;
            m_state.nextTriggerTimes.insert(next.id, Moments::later(now, idlePostponeMs));
            saveState();
            updateGlobalNextBreak(breaks);
            return;
        }
    }

    // The previous break's windows are still closing: their labels are taken until they are gone.
    if (breakWindowsStillOpen())
        return;
    startBreak(next, now);
}

bool Scheduler::respawnRunningBreak(qint64 now)
{
    const BreakSession session = *m_state.activeBreakSession;
    if (now < session.endsAt) {
        // The windows of the previous opening must be gone before their labels are used again.
        if (breakWindowsStillOpen())
            return true;
        qWarning() << "[Scheduler] Found activeBreakSession without a window. Respawning instantly!";
        const BreakList breaks = m_services.breaks.breaks();
        if (const BreakDefinition* found = findBreakById(breaks, session.breakId)) {
            m_windowSpawnLock = true;
            m_services.status.setActiveBreak(*found);
            spawnBreakWindow(*found, session.startedAt, session.endsAt);
            return true;
        }
    }
    m_state.activeBreakSession.reset();
    saveState();
    return false;
}

void Scheduler::startBreak(BreakDefinition breakDefinition, qint64 now)
{
    StatusStore& status = m_services.status;
    status.setRemainingSeconds(0.0);
    qInfo().noquote() << "[Scheduler] Triggering break:" << breakDefinition.name;
    m_windowSpawnLock = true;
    status.setActiveBreak(breakDefinition);

    const int skipLockSeconds =
        breakDefinition.skipAfterSeconds.value_or(m_services.settings.settings().defaultSkipLockDuration);
    const qint64 startedAt = m_services.clock.nowMs();
    const qint64 endsAt = Moments::later(startedAt, Moments::secondsInMs(breakDefinition.durationSeconds));
    m_state.activeBreakSession = BreakSession{breakDefinition.id, startedAt, endsAt,
                                              Moments::later(startedAt, Moments::secondsInMs(skipLockSeconds))};
    playCueFor(breakDefinition);
    m_state.nextTriggerTimes.insert(breakDefinition.id, Moments::later(now, intervalMs(breakDefinition)));
    saveState();
    spawnBreakWindow(breakDefinition, startedAt, endsAt);
}

void Scheduler::triggerQuickBreak(const QJsonObject& request)
{
    StatusStore& status = m_services.status;
    if (status.activeBreak() || m_windowSpawnLock || breakWindowsStillOpen()) {
        // The running break goes on; a second one on top of it would only confuse its windows.
        qInfo() << "[Scheduler] A break is already running; Quick Break not started.";
        return;
    }
    const qint64 now = m_services.clock.nowMs();
    const BreakDefinition record = quickBreakRecord(now, request);
    qInfo().noquote() << "[Scheduler] Triggering Quick Break:" << record.name;
    m_windowSpawnLock = true;
    status.setActiveBreak(record);

    const qint64 end = Moments::later(now, Moments::secondsInMs(record.durationSeconds));
    const qint64 skipAllowedAt = Moments::later(now, Moments::secondsInMs(*record.skipAfterSeconds));
    for (const BreakDefinition& scheduled : m_services.breaks.breaks()) {
        if (!scheduled.enabled)
            continue;
        const auto time = m_state.nextTriggerTimes.constFind(scheduled.id);
        if (time == m_state.nextTriggerTimes.constEnd() || *time == 0 || *time > end)
            continue;
        qInfo().noquote() << QStringLiteral(
                                 "[Scheduler] Skipping scheduled break '%1' because it overlaps with Quick Break.")
                                 .arg(scheduled.name);
        m_state.nextTriggerTimes.insert(scheduled.id, Moments::later(end, intervalMs(scheduled)));
    }

    m_state.activeBreakSession = BreakSession{record.id, now, end, skipAllowedAt};
    playCueFor(record);
    saveState();
    spawnBreakWindow(record, now, end);
}

void Scheduler::shutdown()
{
    qInfo() << "[Scheduler] Intentional shutdown requested. Clearing active break state.";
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
    bool changed = false;
    for (const BreakDefinition& current : breaks) {
        if (!current.enabled)
            continue;
        const qint64 restarted = Moments::later(now, intervalMs(current));
        const BreakDefinition* previous = previousBreaks ? findBreakById(*previousBreaks, current.id) : nullptr;
        if (previous && previous->intervalMinutes != current.intervalMinutes) {
            m_state.nextTriggerTimes.insert(current.id, restarted);
            changed = true;
        } else if (m_state.nextTriggerTimes.value(current.id, 0) == 0) {
            m_state.nextTriggerTimes.insert(current.id, restarted);
            changed = true;
        }
    }
    if (changed)
        saveState();
    updateGlobalNextBreak(breaks);
}

bool Scheduler::isWithinWorkingHours(qint64 time, const BreakDefinition& breakDefinition)
{
    return HoursWindow(m_services.settings.settings().workingHours, breakDefinition).contains(time, zoneOffsets());
}

void Scheduler::updateGlobalNextBreak(const BreakList& breaks)
{
    const qint64 now = m_services.clock.nowMs();
    const WorkingHours& hours = m_services.settings.settings().workingHours;
    const ZoneOffsets& zone = zoneOffsets();
    const BreakDefinition* choice = nullptr;
    qint64 earliest = std::numeric_limits<qint64>::max();
    bool changed = false;

    for (const BreakDefinition& schedule : breaks) {
        if (!schedule.enabled)
            continue;
        const qint64 interval = intervalMs(schedule);
        const qint64 stored = m_state.nextTriggerTimes.value(schedule.id, 0);
        qint64 time = stored;
        if (time <= now)
            time = Moments::between(time, now) < overdueGraceMs ? Moments::later(now, reArmDelayMs)
                                                                : Moments::later(now, interval);

        const HoursWindow window(hours, schedule);
        int steps = 0;
        while (!window.contains(time, zone) && steps < searchLimitSteps) {
            time = Moments::later(time, interval);
            ++steps;
        }
        if (steps == searchLimitSteps)
            continue;

        if (time != stored) {
            m_state.nextTriggerTimes.insert(schedule.id, time);
            changed = true;
        }
        if (time < earliest) {
            choice = &schedule;
            earliest = time;
        }
    }
    if (changed)
        saveState();

    StatusStore& status = m_services.status;
    if (!choice) {
        status.setNextBreak(std::nullopt, std::nullopt);
        status.setRemainingSeconds(std::nullopt);
        return;
    }
    status.setNextBreak(*choice, earliest);
    status.setRemainingSeconds(std::max(0.0, double(Moments::between(now, earliest)) / 1000.0));
}

void Scheduler::spawnBreakWindow(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt)
{
    const AppSettings& settings = m_services.settings.settings();
    const QString address = breakPageOf(breakDefinition, startedAt, endsAt).address();
    const auto targets =
        breakWindowTargets(settings.displayTarget.value(), settings.selectedMonitorName, m_services.shell.monitors());

    m_opening = std::make_unique<Opening>();
    m_opening->breakDefinition = breakDefinition;
    m_opening->requestedAt = m_services.clock.nowMs();
    for (qsizetype i = 0; i < targets.size(); ++i)
        m_opening->labels.append(QStringLiteral("break_window_") + QString::number(i));

    // Labels are listed before any window is asked for: a shell may report creation at once.
    const QStringList labels = m_opening->labels;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        WindowOptions options;
        options.title = QStringLiteral("Break Time");
        options.fullscreen = true;
        options.alwaysOnTop = true;
        options.closable = false;
        if (targets.at(i)) {
            options.x = targets.at(i)->x();
            options.y = targets.at(i)->y();
        }
        m_services.shell.createWindow(labels.at(i), address, options);
    }
    m_windowSpawnLock = false;
}

void Scheduler::onWindowCreated(const QString& label)
{
    if (m_opening && m_opening->labels.contains(label))
        m_opening->anyCreated = true;
}

void Scheduler::onWindowDestroyed(const QString& label)
{
    endOpening(label, false);
}

void Scheduler::onWindowFailed(const QString& label)
{
    endOpening(label, true);
}

void Scheduler::endOpening(const QString& label, bool windowFailed)
{
    if (!m_opening || m_opening->ended || !m_opening->labels.contains(label))
        return;
    const BreakDefinition ended = m_opening->breakDefinition;
    if (m_state.activeBreakSession) {
        const qint64 now = m_services.clock.nowMs();
        const BreakSession& session = *m_state.activeBreakSession;
        const std::pair<QString, qint64> running{session.breakId, session.startedAt};
        if (windowFailed && m_failedToShow == running) {
            // Opening it a third time would fail the same way; a break nobody can see must not hold the day.
            qWarning().noquote() << "[Scheduler] Break windows could not be shown twice in a row. Ending the break:"
                                 << ended.name;
            m_failedToShow.reset();
            m_state.activeBreakSession.reset();
            saveState();
        } else if (now < session.skipAllowedAt && now < session.endsAt) {
            // A window of a multi-monitor opening may have appeared while another failed: still a failure.
            m_failedToShow = windowFailed ? std::optional(running) : std::nullopt;
            if (windowFailed)
                qWarning() << "[Scheduler] Break window could not be shown. It will be opened again.";
            else
                qWarning() << "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.";
        } else {
            m_failedToShow.reset();
            m_state.activeBreakSession.reset();
            // The end is heard only for a break that was seen.
            if (!windowFailed)
                playCueFor(ended);
            saveState();
        }
    }
    finishOpening(label);
    updateGlobalNextBreak(m_services.breaks.breaks());
}

void Scheduler::finishOpening(const QString& goneLabel)
{
    m_opening->ended = true;
    for (const QString& label : std::as_const(m_opening->labels)) {
        if (label != goneLabel)
            m_services.shell.closeWindow(label);
    }
    m_services.status.setActiveBreak(std::nullopt);
}

bool Scheduler::breakWindowsStillOpen() const
{
    if (!m_opening)
        return false;
    return std::any_of(m_opening->labels.begin(), m_opening->labels.end(),
                       [this](const QString& label) { return m_services.shell.hasWindow(label); });
}

bool Scheduler::openingTimedOut(qint64 now) const
{
    return m_opening && !m_opening->ended && !m_opening->anyCreated &&
           Moments::between(m_opening->requestedAt, now) >= windowOpenTimeoutMs;
}

void Scheduler::sendTwoMinuteNotice(const BreakDefinition& next, qint64 at)
{
    const std::pair<QString, qint64> key{next.id, at};
    if (m_noticeSentFor == key)
        return;
    m_noticeSentFor = key;
    m_services.shell.showNotification(
        QStringLiteral("Restova"), next.name + QStringLiteral(" in 2 minutes."),
        [](const QString& error) { qWarning().noquote() << "[Scheduler] Notification failed" << error; });
}

void Scheduler::shiftAllTriggerTimes(qint64 byMs)
{
    for (auto it = m_state.nextTriggerTimes.begin(); it != m_state.nextTriggerTimes.end(); ++it)
        it.value() = Moments::later(it.value(), byMs);
}

void Scheduler::playCueFor(const BreakDefinition& breakDefinition)
{
    // A break's own "Play Sound" switch silences its cues; the global switch still rules them all.
    if (breakDefinition.soundEnabled)
        m_services.sound.playSound();
}

const ZoneOffsets& Scheduler::zoneOffsets()
{
    const std::optional<QString>& configured = m_services.settings.settings().workingHours.timezone;
    const QByteArray zoneId =
        configured && !configured->isEmpty() ? configured->toUtf8() : QTimeZone::systemTimeZoneId();
    if (!m_zoneOffsets || m_zoneOffsets->zoneId() != zoneId)
        m_zoneOffsets = std::make_unique<ZoneOffsets>(zoneId);
    return *m_zoneOffsets;
}
