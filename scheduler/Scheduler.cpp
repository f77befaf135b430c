// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/Scheduler.h"

#include "base/BreakPage.h"
#include "base/Clock.h"
#include "base/Moments.h"
#include "history/HistoryRecorder.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "model/StoredRecordReader.h"
#include "scheduler/BreakWindowTargets.h"
#include "scheduler/BreakWindows.h"
#include "scheduler/DesktopMoment.h"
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
#include <QPointer>

#include <variant>

// The windows of one break, from the request until the first of them goes away.
struct Scheduler::Opening
{
    // A copy, not a pointer into the break list, so the name and sound switch stay at hand when
    // the schedule is edited or deleted while its windows are up.
    BreakDefinition breakDefinition;
    // Together with the break's id this tells which session the opening belongs to; the same
    // schedule started again later has another startedAt and does not match.
    qint64 startedAt = 0;
    // When this set of windows was asked for. A respawn comes later than startedAt, so the open
    // timeout has to be measured from here.
    qint64 requestedAt = 0;
    // Since its first window appeared: a window killed and opened again does not start the break afresh.
    std::optional<qint64> shownSince;
    // Starts at false with each opening, while shownSince is carried over to a respawn. One
    // created window is enough to switch the open timeout off.
    bool anyCreated = false;
    // Set as soon as the first window has gone or the opening has timed out. The windows closed
    // after that report back too, and endOpening() ignores them by this flag.
    bool ended = false;
};

namespace {

BreakPage breakPageOf(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt)
{
    // A break without a skip delay gives an empty string, while a delay of 0 gives "0", so the two
    // cases stay apart on the page.
    const QString skip =
        breakDefinition.skipAfterSeconds ? QString::number(*breakDefinition.skipAfterSeconds) : QString();
    return {breakDefinition.id,   startedAt, endsAt, breakDefinition.name, breakDefinition.description,
            breakDefinition.icon, skip};
}

// Quick breaks are told from schedules by this prefix alone, also in a session read back after a
// restart. With another prefix, a stored one would be recorded under its raw id and not marked as
// quick.
const QString quickBreakIdPrefix = QStringLiteral("quick-break-");
const QString quickBreakName = QStringLiteral("Quick Break");

bool isQuickBreak(const QString& breakId)
{
    return breakId.startsWith(quickBreakIdPrefix);
}

// Fills in a complete record first and then lets the request overwrite single fields, so a missing
// field leaves a usable default behind.
BreakDefinition quickBreakRecord(qint64 now, const QJsonObject& request)
{
    BreakDefinition record;
    // The start moment makes the id, as in "quick-break-1700000000000", so quick breaks started at
    // different moments stay apart in the history.
    record.id = quickBreakIdPrefix + QString::number(now);
    record.name = quickBreakName;
    // triggerQuickBreak() starts the record directly and gives it no trigger time, so the
    // interval, days and hours set here do not decide when it runs.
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
    // Set in every case, with 60 when the request brings nothing usable; triggerQuickBreak()
    // dereferences it without a check.
    record.skipAfterSeconds = skipAfterSeconds;
    return record;
}

HistoryEvent::Reason historyReasonOf(TickRules::HoldReason reason)
{
    // There is no default label, so a compiler that warns about switches can point at a hold
    // reason added later and not handled here.
    switch (reason) {
    case TickRules::HoldReason::Locked:
        return HistoryEvent::Reason::Locked;
    case TickRules::HoldReason::FullscreenApp:
        return HistoryEvent::Reason::FullscreenApp;
    case TickRules::HoldReason::Call:
        return HistoryEvent::Reason::Call;
    }
    // Reached only by a value that is none of the enumerators; the function still has to return
    // something.
    return HistoryEvent::Reason::Locked;
}

// The texts are put into log lines such as "Do not disturb (%1)" and "Postponed from %1:", which
// is why some of them carry an article.
QString holdReasonText(HistoryEvent::Reason reason)
{
    switch (reason) {
    case HistoryEvent::Reason::Locked:
        return QStringLiteral("session locked");
    case HistoryEvent::Reason::FullscreenApp:
        return QStringLiteral("fullscreen app");
    case HistoryEvent::Reason::Call:
        return QStringLiteral("call");
    case HistoryEvent::Reason::Idle:
        return QStringLiteral("away");
    case HistoryEvent::Reason::Notice:
        return QStringLiteral("the notice");
    case HistoryEvent::Reason::Tray:
        return QStringLiteral("the tray");
    }
    return {};
}

// Whole seconds from `since` to `until`.
qint64 secondsBetween(qint64 since, qint64 until)
{
    // Adding 500 before the division rounds to the nearest second: 1499 ms gives 1 and 1500 ms
    // gives 2.
    return (Moments::between(since, until) + 500) / 1000;
}

// These keys go out with the notice's buttons and come back to the callback in showNotice(), which
// compares them to pick the action.
const QString postponeKey = QStringLiteral("postpone");
const QString startNowKey = QStringLiteral("start-now");

} // namespace

// Sets up the timer and the connections only. No state is read and no tick runs until init().
Scheduler::Scheduler(const Services& services, QObject* parent) : QObject(parent), m_services(services)
{
    m_timer.setInterval(int(TickRules::tickIntervalMs));
    // A coarse timer may run a tick late enough to skip the one second that sends the two-minute notice.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Scheduler::tick);
    connect(&m_services.windows, &BreakWindows::windowCreated, this, &Scheduler::onWindowCreated);
    // A window that closed and one that failed end the opening in the same way; the flag lets
    // endOpening() tell a kill from a failure.
    connect(&m_services.windows, &BreakWindows::windowDestroyed, this,
            [this](const QString& window) { endOpening(window, false); });
    connect(&m_services.windows, &BreakWindows::windowFailed, this,
            [this](const QString& window) { endOpening(window, true); });
    // A pause, or an idle spell that held a due break, has ended: what it shifted goes to disk now.
    connect(&m_services.status, &StatusStore::isPausedChanged, this, &Scheduler::saveUnsavedPauseShift);
    connect(&m_services.status, &StatusStore::isIdleChanged, this, &Scheduler::saveUnsavedPauseShift);
    connect(&m_services.status, &StatusStore::isIdleChanged, this, &Scheduler::onIdleChanged);
    // postponeRefusal() looks at the pause and at the running break, so a change of either must
    // refresh the flag. A new next break does so through placeNextBreak(), a new limit through the
    // settings handler in init().
    connect(&m_services.status, &StatusStore::isPausedChanged, this, &Scheduler::refreshPostponeAllowed);
    connect(&m_services.status, &StatusStore::activeBreakChanged, this, &Scheduler::refreshPostponeAllowed);
    connect(&m_services.moment, &DesktopMoment::sessionLockChanged, this, &Scheduler::onSessionLockChanged);
    connect(&m_services.moment, &DesktopMoment::sleepChanged, this, &Scheduler::onSleepChanged);
}

// Defined here because m_opening owns an Opening, and deleting it needs the full type, which only
// this file has.
Scheduler::~Scheduler() = default;

// Loads the stored state, settles a break left over from the last run, places the next break and
// then starts ticking. A second call does nothing until stop() has run.
void Scheduler::init()
{
    if (m_initialized)
        return;
    const qint64 now = m_services.clock.nowMs();
    const QJsonValue stored = m_services.store.readStored(QLatin1String(ScheduleState::storeKey));
    // Anything but an object, such as nothing stored yet, leaves m_state as it is.
    if (stored.isObject())
        m_state = ScheduleState::fromJson(stored);

    if (m_state.activeBreakSession) {
        // Must come before the reset below, as it reads the session it records.
        recordLeftoverSession(now);
        if (now >= m_state.activeBreakSession->endsAt) {
            qCInfo(lcScheduler) << "[Scheduler] Active break naturally completed during downtime.";
            m_state.activeBreakSession.reset();
            saveState();
        } else {
            // Nothing is opened here. The session stays in m_state, and the ticks deal with it
            // through the Respawn or DropSession effect.
            qCWarning(lcScheduler) << "[Scheduler] Interrupted active break detected on startup!";
        }
    }

    // stop() leaves these connections in place, so an init() after it must not add them again, or
    // each change would be handled twice. They are made after the stored state is loaded;
    // otherwise an early change of the list could save over it.
    if (!m_observing) {
        m_observing = true;
        connect(&m_services.breaks, &BreakStore::breaksChanged, this,
                [this](const BreakList& breaks, const BreakList& previous) { recalculate(breaks, &previous); });
        connect(&m_services.settings, &SettingsStore::settingsUpdated, this, [this](const QStringList& fields) {
            if (fields.contains(QLatin1String("workingHours")))
                recalculate(m_services.breaks.breaks());
            // After stop() the watcher is left alone; the next init() reads the setting afresh
            // anyway.
            if (fields.contains(QLatin1String("holdDuringFullscreenAndCalls")) && m_initialized)
                m_services.moment.watchDoNotDisturb(m_services.settings.settings().holdDuringFullscreenAndCalls);
            if (fields.contains(QLatin1String("postponeLimit")))
                refreshPostponeAllowed();
        });
    }

    // Done before the timer starts, so the first tick already finds the next break in the status.
    recalculate(m_services.breaks.breaks());
    m_services.idle.init();
    m_services.moment.watchSession();
    m_services.moment.watchDoNotDisturb(m_services.settings.settings().holdDuringFullscreenAndCalls);
    m_timer.start();
    m_initialized = true;
}

void Scheduler::stop()
{
    // A later init() reads the store again. A shift that had not been written would be lost, and
    // the breaks would fall back to their earlier times.
    saveUnsavedPauseShift();
    // What was held or moved on ends here; a later start holds it afresh.
    const qint64 now = m_services.clock.nowMs();
    endStretches(m_holds, now);
    endStretches(m_idlePostponements, now);
    m_timer.stop();
    m_services.idle.stop();
    // The desktop's watchers are left to the desktop: the program may be ending, and the desktop with it.
    m_initialized = false;
}

// Every effect's state change is already in m_state; what is left is telling the world, in order.
struct Scheduler::EffectApplier
{
    Scheduler& scheduler;
    // The moment the tick was decided at, so what the effects record agrees with the decision.
    // Some of the methods called below still read the clock themselves.
    qint64 now;

    void operator()(const TickRules::Effect::ReportMissingWindows&) const
    {
        qCWarning(lcScheduler) << "[Scheduler] Found activeBreakSession without a window. Respawning instantly!";
    }
    void operator()(const TickRules::Effect::Respawn& respawn) const
    {
        // Relies on the rules sending this effect only with a session in the state. Start and end
        // come from that session, so a reopened break gains no time: one of 5 minutes closed after
        // 2 comes back with 3 left.
        const BreakSession& session = *scheduler.m_state.activeBreakSession;
        // Held from here until spawnBreakWindow() has asked for the windows, so nothing that
        // reacts to the status change can start another break in between.
        scheduler.m_windowSpawnLock = true;
        scheduler.m_services.status.setActiveBreak(respawn.breakDefinition);
        scheduler.spawnBreakWindow(respawn.breakDefinition, session.startedAt, session.endsAt);
    }
    // The session travels with the effect because m_state has already been replaced and no longer
    // holds it. One that showed no window in this run is dropped without a history entry.
    void operator()(const TickRules::Effect::DropSession& dropped) const
    {
        // Its windows were gone and it cannot come back: a quick break closed under its lock, or one whose end
        // passed before it was opened again.
        if (const std::optional<qint64> shownSince = scheduler.shownSinceOf(dropped.session))
            scheduler.recordBreak(dropped.session, scheduler.m_opening->breakDefinition.name,
                                  now >= dropped.session.endsAt ? HistoryEvent::Outcome::Completed
                                                                : HistoryEvent::Outcome::Skipped,
                                  now, shownSince);
        scheduler.saveState();
    }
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
        // The stretch stays open over repeated postponements; onIdleChanged() closes it and writes
        // one history entry when the user is back.
        moveOn(scheduler.m_idlePostponements, postpone.breakId, postpone.name, HistoryEvent::Reason::Idle, now);
        scheduler.saveState();
    }
    void operator()(const TickRules::Effect::Hold& hold) const
    {
        moveOn(scheduler.m_holds, hold.breakId, hold.name, historyReasonOf(hold.reason), now);
        // Only the move that starts a hold is logged. Later ones raise the count in moveOn() and
        // save the new time, which keeps a long lock from filling the log.
        if (hold.starts) {
            if (hold.reason == TickRules::HoldReason::Locked)
                qCInfo(lcScheduler).noquote() << "[Scheduler] Session locked: holding break:" << hold.name;
            else
                qCInfo(lcScheduler).noquote() << QStringLiteral("[Scheduler] Do not disturb (%1): holding break:")
                                                     .arg(holdReasonText(historyReasonOf(hold.reason)))
                                              << hold.name;
        }
        scheduler.saveState();
    }
    void operator()(const TickRules::Effect::HoldRanOut& ranOut) const
    {
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("[Scheduler] Do not disturb (%1): held as long as it may be, starting break:")
                   .arg(holdReasonText(historyReasonOf(ranOut.reason)))
            << ranOut.name;
    }
    void operator()(const TickRules::Effect::PlaceNextBreak&) const
    {
        scheduler.updateGlobalNextBreak(scheduler.m_services.breaks.breaks());
    }
    void operator()(const TickRules::Effect::SendNotice& notice) const { scheduler.showNotice(notice); }
    void operator()(const TickRules::Effect::CountDown& countDown) const
    {
        scheduler.m_services.status.setRemainingSeconds(countDown.remainingSeconds);
    }
    void operator()(const TickRules::Effect::StartBreak& start) const
    {
        const BreakDefinition& started = start.breakDefinition;
        // The rules have put the new session into the state, and tick() has taken that state over
        // before the effects run, so there is one to dereference.
        const BreakSession& session = *scheduler.m_state.activeBreakSession;
        StatusStore& status = scheduler.m_services.status;
        status.setRemainingSeconds(0.0);
        qCInfo(lcScheduler).noquote() << "[Scheduler] Triggering break:" << started.name;
        scheduler.m_windowSpawnLock = true;
        // It came: what held it or put it off starts afresh.
        scheduler.endStretch(scheduler.m_holds, started.id, now);
        scheduler.endStretch(scheduler.m_idlePostponements, started.id, now);
        // The postpone limit counts postponements in a row, and a break that starts ends the row.
        scheduler.m_postponesInARow.remove(started.id);
        status.setActiveBreak(started);
        scheduler.playCueFor(started);
        // Saved before the windows are asked for, so a program that ends at this point still finds
        // the running break at the next start.
        scheduler.saveState();
        scheduler.spawnBreakWindow(started, session.startedAt, session.endsAt);
    }
};

// Has three stages: notice that the machine woke from sleep, watch only for an opening timeout
// while a break is up or coming up, and otherwise let decideTick() work out a new state and a list
// of effects, which are then applied in order.
void Scheduler::tick()
{
    const qint64 now = m_services.clock.nowMs();
    // A tick that comes long after the last one while the machine was going to sleep: it slept, and woke now.
    if (m_away.has(AwaySpell::Cause::Asleep) && m_lastTickAt && Moments::between(*m_lastTickAt, now) >= wakeGapMs)
        finishAway(m_away.end(AwaySpell::Cause::Asleep, now));
    // Set after the sleep check, which needs the time of the tick before.
    m_lastTickAt = now;
    if (m_services.status.activeBreak() || m_windowSpawnLock) {
        if (openingTimedOut(now)) {
            qCWarning(lcScheduler) << "[Scheduler] Break windows did not open; trying again.";
            // Clears the active break in the status but keeps the session in m_state, so a
            // following tick sees a session without windows and can open it again.
            finishOpening(QString());
        }
        return;
    }

    // The end of a fullscreen app or a call is noticed here, while an unlock is handled in
    // onSessionLockChanged(). It has to happen before the tick input is built, or the rules would
    // still see the old heldSince. With no holds the desktop is not asked.
    if (!m_holds.isEmpty() && !currentHoldReason())
        releaseHolds(now);
    TickRules::TickOutcome outcome =
        TickRules::decideTick(tickInput(now), m_services.settings.settings(), m_services.breaks.breaks(), m_state);
    // The new state must be in place before any effect runs, since effects read the session and
    // the trigger times from m_state. An outcome without a state means nothing changed.
    if (outcome.state)
        m_state = std::move(*outcome.state);
    // The effects own what they carry: the status and the list they came from may change on the way.
    const EffectApplier apply{*this, now};
    for (const TickRules::TickEffect& effect : std::as_const(outcome.effects))
        std::visit(apply, effect);
}

// The input borrows: nextBreak and noticeSentFor point into the status and into this object. It is
// meant for one decideTick() call and must not be kept past a change of either.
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
    // tick() gets this far only without an active break in the status, so windows still open now
    // are those of a break that has ended and are on their way out.
    input.windowsClosing = breakWindowsStillOpen();
    input.noticeSentFor = m_noticeSentFor ? &*m_noticeSentFor : nullptr;
    // The rules look at it only at the notice and when the break is due; a counting tick stays a subtraction.
    constexpr qint64 readsHoldFromMs = (TickRules::noticeSeconds + 1) * 1000;
    if (input.nextBreakAt && Moments::between(now, *input.nextBreakAt) < readsHoldFromMs)
        input.holdReason = currentHoldReason();
    // heldSince is the start of the whole stretch, as moveOn() leaves it alone on later moves.
    // Without that, the time a break has been held would start again with each move.
    if (input.nextBreak) {
        const auto held = m_holds.constFind(input.nextBreak->id);
        if (held != m_holds.constEnd())
            input.heldSince = held->since;
    }
    return input;
}

// The first reason that applies wins, in the order locked, fullscreen, call. No value means
// nothing holds a break now.
std::optional<TickRules::HoldReason> Scheduler::currentHoldReason() const
{
    const DesktopMoment& moment = m_services.moment;
    // A lock holds breaks whatever the setting says; holdDuringFullscreenAndCalls governs only the
    // two checks further down.
    if (moment.isSessionLocked())
        return TickRules::HoldReason::Locked;
    const AppSettings& settings = m_services.settings.settings();
    if (!settings.holdDuringFullscreenAndCalls)
        return std::nullopt;
    // Only a window on a monitor the break would cover is in the way.
    if (const std::optional<QRect> frame = moment.fullscreenWindow();
        frame && breakWouldCover(*frame, settings.displayTarget.value(), settings.selectedMonitorName,
                                 m_services.windows.monitors()))
        return TickRules::HoldReason::FullscreenApp;
    if (moment.isCallRunning())
        return TickRules::HoldReason::Call;
    return std::nullopt;
}

// Both callers have made sure that no hold reason is left. Breaks held by a lock are made due at
// once, while those held by a fullscreen app or a call keep the time they last got.
void Scheduler::releaseHolds(qint64 now)
{
    if (m_holds.isEmpty())
        return;
    const BreakList& breaks = m_services.breaks.breaks();
    bool moved = false;
    for (auto held = m_holds.cbegin(); held != m_holds.cend(); ++held) {
        const BreakDefinition* found = findBreakById(breaks, held.key());
        const QString name = found ? found->name : held.key();
        if (held->reason == HistoryEvent::Reason::Locked) {
            qCInfo(lcScheduler).noquote() << "[Scheduler] Session unlocked: break no longer held:" << name;
            // A break deleted during the lock is not looked at further, and one without a trigger
            // time must not gain one through the insert.
            if (found && m_state.nextTriggerTimes.contains(held.key())) {
                // Just ahead of `now`, which placing the next break at the same moment keeps; at now it would count as
                // overdue and be re-armed a minute on.
                m_state.nextTriggerTimes.insert(held.key(), Moments::later(now, 1));
                moved = true;
            }
        } else {
            qCInfo(lcScheduler).noquote()
                << QStringLiteral("[Scheduler] Do not disturb (%1) is over: break no longer held:")
                       .arg(holdReasonText(held->reason))
                << name;
        }
    }
    // Comes after the loop, which reads the holds; this writes each to the history and empties the
    // table.
    endStretches(m_holds, now);
    if (moved) {
        saveState();
        // Takes the same `now` as the loop. updateGlobalNextBreak() would read the clock again,
        // and the lead of 1 ms could be used up by then.
        placeNextBreak(breaks, now);
    }
}

void Scheduler::postponeNextBreak()
{
    const auto& next = m_services.status.nextBreak();
    // Without a next break the id is empty, and noticeActionRefusal() turns the request down
    // instead of a check here.
    postpone(next ? next->id : QString(), HistoryEvent::Reason::Tray);
}

// Gives the reason for the log, or nothing when the action may go ahead.
std::optional<QString> Scheduler::noticeActionRefusal(const QString& breakId) const
{
    const StatusStore& status = m_services.status;
    if (status.isPaused())
        return QStringLiteral("paused");
    if (status.activeBreak() || m_windowSpawnLock)
        return QStringLiteral("a break is running");
    // A notice can stay on screen after the plan has changed, so its button counts only while its
    // break is still the next one.
    if (!status.nextBreak() || status.nextBreak()->id != breakId)
        return QStringLiteral("no longer the next break");
    return std::nullopt;
}

std::optional<QString> Scheduler::postponeRefusal(const QString& breakId) const
{
    if (auto refusal = noticeActionRefusal(breakId))
        return refusal;
    const int limit = m_services.settings.settings().postponeLimit;
    // With a limit of 3, the third postponement passes at a count of 2 and the fourth is refused
    // at 3. A limit of 0 refuses from the start.
    if (m_postponesInARow.value(breakId) >= limit)
        return QStringLiteral("postponed %1 times in a row").arg(limit);
    return std::nullopt;
}

QString Scheduler::nameOf(const QString& breakId) const
{
    const BreakList& breaks = m_services.breaks.breaks();
    const BreakDefinition* found = findBreakById(breaks, breakId);
    // The id stands in for the name of a break that is no longer in the list.
    return found ? found->name : breakId;
}

bool Scheduler::allowed(const char* what, const std::optional<QString>& refusal, const QString& breakId) const
{
    // Logs the refusal and turns it into a yes or no, so callers can leave with a single check.
    if (refusal)
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("[Scheduler] %1 refused (%2):").arg(QLatin1String(what), *refusal) << nameOf(breakId);
    return !refusal;
}

void Scheduler::postpone(const QString& breakId, HistoryEvent::Reason origin)
{
    if (!allowed("Postpone", postponeRefusal(breakId), breakId))
        return;
    // Counts from the planned time, not from now. With the 5 minutes the button names, a break
    // planned for 10:00 and postponed at 9:58 moves to 10:05, not 10:03.
    const qint64 movedTo = Moments::later(m_state.nextTriggerTimes.value(breakId), postponeMs);
    m_state.nextTriggerTimes.insert(breakId, movedTo);
    // A new id starts at 0. The count ends when the break starts or time away is taken as that
    // break, and as it is not part of ScheduleState, a restart clears it too.
    ++m_postponesInARow[breakId];
    const QString name = nameOf(breakId);
    qCInfo(lcScheduler).noquote() << QStringLiteral("[Scheduler] Postponed from %1:").arg(holdReasonText(origin))
                                  << name;
    HistoryEvent event;
    event.kind = HistoryEvent::Kind::Postponed;
    event.scheduleId = breakId;
    event.scheduleName = name;
    event.startedAt = m_services.clock.nowMs();
    // For a postponement this field carries the new trigger time rather than the end of a break.
    event.plannedEndAt = movedTo;
    event.reason = origin;
    m_services.history.record(event);
    saveState();
    // The moved break may now come after another one, so the next break has to be chosen again.
    updateGlobalNextBreak(m_services.breaks.breaks());
}

void Scheduler::startFromNotice(const QString& breakId)
{
    // The postpone limit is not asked here: a break that may no longer be put off can still be
    // started.
    if (!allowed("Start now", noticeActionRefusal(breakId), breakId))
        return;
    qCInfo(lcScheduler).noquote() << "[Scheduler] Starting from the notice:" << nameOf(breakId);
    // Just ahead, so the next tick starts it instead of re-arming an overdue time.
    const qint64 now = m_services.clock.nowMs();
    m_state.nextTriggerTimes.insert(breakId, Moments::later(now, 1));
    saveState();
    // Uses the `now` the trigger time was set from, for the same reason as in releaseHolds().
    placeNextBreak(m_services.breaks.breaks(), now);
}

void Scheduler::refreshPostponeAllowed()
{
    const auto& next = m_services.status.nextBreak();
    // Asks the same question postpone() asks, so the flag and the action follow one rule.
    m_services.status.setPostponeAllowed(next && !postponeRefusal(next->id));
}

void Scheduler::showNotice(const TickRules::Effect::SendNotice& notice)
{
    // Remembers the time along with the id, so a break moved to another time no longer matches and
    // is not taken for one already announced.
    m_noticeSentFor = std::pair(notice.breakId, notice.at);
    m_services.windows.prepare();
    NoticeActions actions;
    // With a limit of 0 the notice has no buttons at all, not even "Start now". With a limit that
    // is used up, only "Postpone" is missing.
    if (m_services.settings.settings().postponeLimit > 0) {
        if (!postponeRefusal(notice.breakId))
            actions.append({postponeKey, QStringLiteral("Postpone 5 minutes")});
        actions.append({startNowKey, QStringLiteral("Start now")});
    }
    m_services.notices.show(
        QStringLiteral("Restova"), notice.name + QStringLiteral(" in 2 minutes."),
        [](const QString& error) { qCWarning(lcScheduler).noquote() << "[Scheduler] Notification failed" << error; },
        actions,
        [self = QPointer<Scheduler>(this), breakId = notice.breakId](const QString& key) {
            // The notice may outlive the scheduler. QPointer turns null when the object is
            // destroyed, so a late click ends here.
            if (!self)
                return;
            if (key == postponeKey)
                self->postpone(breakId, HistoryEvent::Reason::Notice);
            else if (key == startNowKey)
                self->startFromNotice(breakId);
        });
}

void Scheduler::onIdleChanged()
{
    const qint64 now = m_services.clock.nowMs();
    if (m_services.status.isIdle()) {
        // Idleness is noticed some time after it began. Starting the spell at idleSince() counts
        // that time as well; `now` is used when the start is not known.
        m_away.begin(AwaySpell::Cause::Idle, m_services.idle.idleSince().value_or(now));
    } else {
        endStretches(m_idlePostponements, now);
        finishAway(m_away.end(AwaySpell::Cause::Idle, now));
    }
}

void Scheduler::onSessionLockChanged(bool locked)
{
    const qint64 now = m_services.clock.nowMs();
    if (locked) {
        m_away.begin(AwaySpell::Cause::Locked, now);
        return;
    }
    // Whoever unlocked is back, idle or not.
    finishAway(m_away.endAll(now));
    // Runs after finishAway(), which has already taken out of m_holds the breaks that the time
    // away covered. In the other order those breaks would be made due right after the user had
    // rested.
    if (!currentHoldReason())
        releaseHolds(now);
}

// Waking is learned either here or from the long gap between two ticks, whichever comes first.
void Scheduler::onSleepChanged(bool asleep)
{
    const qint64 now = m_services.clock.nowMs();
    if (asleep)
        m_away.begin(AwaySpell::Cause::Asleep, now);
    else
        finishAway(m_away.end(AwaySpell::Cause::Asleep, now));
}

// Turns a finished spell away into natural breaks: takeNaturalBreaks() says which breaks it covers
// and gives all their new times, and each covered break loses its hold and its count of
// postponements.
void Scheduler::finishAway(const std::optional<AwaySpell::Span>& spell)
{
    // A break on screen is a break already.
    if (!spell || !m_services.settings.settings().timeAwayCountsAsBreak || m_services.status.activeBreak() ||
        m_windowSpawnLock)
        return;
    const BreakList& breaks = m_services.breaks.breaks();
    TriggerPlacement::Rescheduled taken =
        TriggerPlacement::takeNaturalBreaks(m_state.nextTriggerTimes, spell->lengthMs(), spell->until, breaks);
    if (taken.ids.isEmpty())
        return;
    // ids and names run side by side, with one index for both.
    for (qsizetype i = 0; i < taken.ids.size(); ++i) {
        const QString& id = taken.ids.at(i);
        // The hold ends with the spell, not at the moment of the call, so its entry agrees with
        // that of the natural break.
        endStretch(m_holds, id, spell->until);
        m_postponesInARow.remove(id);
        qCInfo(lcScheduler).noquote() << "[Scheduler] Time away counted as a break:" << taken.names.at(i);
        HistoryEvent event;
        event.kind = HistoryEvent::Kind::NaturalBreak;
        event.scheduleId = id;
        event.scheduleName = taken.names.at(i);
        event.startedAt = spell->from;
        event.endedAt = spell->until;
        m_services.history.record(event);
    }
    m_state.nextTriggerTimes = std::move(taken.times);
    saveState();
    // The breaks taken have new times, so the one shown as next may have changed.
    updateGlobalNextBreak(breaks);
}

// Starts a break outside the tick rules. It therefore has to do by itself what StartBreak does
// after a decision: take the lock, set the status, build the session, play the cue, save and open
// the windows.
void Scheduler::triggerQuickBreak(const QJsonObject& request)
{
    StatusStore& status = m_services.status;
    // Windows can still be closing after the status has been cleared, so they are asked about
    // separately.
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

    // End and skip time are both counted from the same `now`. Started at 10:00:00 with 300 seconds
    // and a skip delay of 60, the break ends at 10:05:00 and can be skipped from 10:01:00.
    const qint64 end = Moments::later(now, Moments::secondsInMs(record.durationSeconds));
    const qint64 skipAllowedAt = Moments::later(now, Moments::secondsInMs(*record.skipAfterSeconds));
    TriggerPlacement::Rescheduled clearance =
        TriggerPlacement::clearForQuickBreak(m_state.nextTriggerTimes, end, m_services.breaks.breaks());
    for (const QString& moved : std::as_const(clearance.names))
        qCInfo(lcScheduler).noquote()
            << QStringLiteral("[Scheduler] Skipping scheduled break '%1' because it overlaps with Quick Break.")
                   .arg(moved);
    m_state.nextTriggerTimes = std::move(clearance.times);

    m_state.activeBreakSession = BreakSession{record.id, now, end, skipAllowedAt};
    playCueFor(record);
    // Writes the cleared trigger times and the new session in one go, before any window is asked
    // for.
    saveState();
    spawnBreakWindow(record, now, end);
}

// Unlike stop(), this drops the running break, so the next start does not bring it back.
void Scheduler::shutdown()
{
    qCInfo(lcScheduler) << "[Scheduler] Intentional shutdown requested. Clearing active break state.";
    if (const std::optional<BreakSession>& session = m_state.activeBreakSession) {
        const bool opened = m_opening && m_opening->breakDefinition.id == session->breakId &&
                            m_opening->startedAt == session->startedAt;
        // Must come before the reset, as `session` refers into m_state. The opening's own name is
        // preferred because a quick break is not in the break list, and nameOf() would give its
        // id.
        recordBreak(*session, opened ? m_opening->breakDefinition.name : nameOf(session->breakId),
                    HistoryEvent::Outcome::Quit, m_services.clock.nowMs(), shownSinceOf(*session));
    }
    m_state.activeBreakSession.reset();
    saveState();
    // saveState() has just cleared m_pauseShiftUnsaved, so stop() below has no state left to write
    // after this flush.
    m_services.store.flush();
    stop();
}

void Scheduler::saveState()
{
    m_lastSaveAt = m_services.clock.nowMs();
    // The whole state is written each time, so any save also covers a pause shift that was
    // waiting.
    m_pauseShiftUnsaved = false;
    m_services.store.writeStored(QLatin1String(ScheduleState::storeKey), m_state.toJson());
}

// During a pause or an idle hold the trigger times move again and again. This writes them at most
// once per pauseSaveIntervalMs and marks what is left over for saveUnsavedPauseShift().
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
    // No result means that no trigger time changed, so nothing is written. The next break is
    // chosen again in either case, since working hours may have changed without touching the
    // times.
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

// For callers that have no moment of their own. Whoever has just set a time a millisecond ahead
// must call placeNextBreak() with that same moment.
void Scheduler::updateGlobalNextBreak(const BreakList& breaks)
{
    placeNextBreak(breaks, m_services.clock.nowMs());
}

void Scheduler::placeNextBreak(const BreakList& breaks, qint64 now)
{
    TriggerPlacement::NextBreakChoice choice = TriggerPlacement::chooseNextBreak(
        m_state.nextTriggerTimes, now, m_services.settings.settings().workingHours, zoneOffsets(), breaks);
    // Choosing can itself change trigger times, for example when an overdue one is re-armed, and
    // those changes have to be kept and saved.
    if (choice.movedTimes) {
        m_state.nextTriggerTimes = std::move(*choice.movedTimes);
        saveState();
    }
    m_services.status.setNextBreak(choice.next, choice.at);
    m_services.status.setRemainingSeconds(choice.remainingSeconds);
    // Comes last because the check reads the next break that was set in the status just above.
    refreshPostponeAllowed();
}

void Scheduler::spawnBreakWindow(const BreakDefinition& breakDefinition, qint64 startedAt, qint64 endsAt)
{
    const AppSettings& settings = m_services.settings.settings();
    const auto targets =
        breakWindowTargets(settings.displayTarget.value(), settings.selectedMonitorName, m_services.windows.monitors());

    // Made before the windows are asked for: the desktop may report one created at once.
    const qint64 now = m_services.clock.nowMs();
    // Same id and same start mean a reopening of the running break, not a new one.
    const bool sameBreak =
        m_opening && m_opening->breakDefinition.id == breakDefinition.id && m_opening->startedAt == startedAt;
    // Read before the next line replaces the old opening, which would otherwise take the moment
    // with it.
    const std::optional<qint64> shownSince = sameBreak ? m_opening->shownSince : std::nullopt;
    // A fresh object also resets `ended` and `anyCreated`, so the timeout and the handling of
    // closed windows work anew for this set of windows.
    m_opening = std::make_unique<Opening>();
    m_opening->breakDefinition = breakDefinition;
    m_opening->startedAt = startedAt;
    m_opening->requestedAt = now;
    m_opening->shownSince = shownSince;
    // Read at every opening, so a change made during a break shows from the next one (or its respawn).
    const auto presentation =
        settings.fullscreenBreakMode ? BreakWindows::Presentation::FullScreen : BreakWindows::Presentation::Windowed;
    m_services.windows.open(targets, breakPageOf(breakDefinition, startedAt, endsAt).address(), presentation);
    // Released only after the windows have been requested. From here on the active break in the
    // status keeps tick() from starting another.
    m_windowSpawnLock = false;
}

void Scheduler::onWindowCreated()
{
    if (!m_opening)
        return;
    m_opening->anyCreated = true;
    // A later window, or one from a respawn, must not move the first moment.
    if (!m_opening->shownSince)
        m_opening->shownSince = m_services.clock.nowMs();
}

std::optional<qint64> Scheduler::shownSinceOf(const BreakSession& session) const
{
    // An opening may still be there from an earlier break, and its moment must not be credited to
    // another session.
    if (!m_opening || m_opening->breakDefinition.id != session.breakId || m_opening->startedAt != session.startedAt)
        return std::nullopt;
    return m_opening->shownSince;
}

// The first window to go decides for them all. Closed before skipping is allowed, the session
// stays and is opened again; closed later, it is recorded and dropped; failed twice running, it is
// given up.
void Scheduler::endOpening(const QString& window, bool windowFailed)
{
    if (!m_opening || m_opening->ended)
        return;
    const BreakDefinition ended = m_opening->breakDefinition;
    if (m_state.activeBreakSession) {
        const qint64 now = m_services.clock.nowMs();
        const BreakSession& session = *m_state.activeBreakSession;
        // Id and start name the session, so a failure of one break does not count against the next
        // one.
        const std::pair<QString, qint64> running{session.breakId, session.startedAt};
        if (windowFailed && m_failedToShow == running) {
            // Opening it a third time would fail the same way; a break nobody can see must not hold the day.
            qCWarning(lcScheduler).noquote()
                << "[Scheduler] Break windows could not be shown twice in a row. Ending the break:" << ended.name;
            m_failedToShow.reset();
            // Must be recorded before the reset, since `session` refers into m_state. A break that
            // did not appear at all gets no entry.
            if (m_opening->shownSince)
                recordBreak(session, ended.name, HistoryEvent::Outcome::Interrupted, now, m_opening->shownSince);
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
            // The end is heard only for a break that was seen; one whose reopening failed was cut short.
            if (!windowFailed) {
                playCueFor(ended);
                // Take a break from 10:00 to 10:05 that can be skipped from 10:01. Closed at
                // 10:00:30 it is opened again, at 10:03 it counts as skipped, and at 10:05 or
                // later as completed.
                recordBreak(session, ended.name,
                            now >= session.endsAt ? HistoryEvent::Outcome::Completed : HistoryEvent::Outcome::Skipped,
                            now, m_opening->shownSince);
            } else if (m_opening->shownSince) {
                recordBreak(session, ended.name, HistoryEvent::Outcome::Interrupted, now, m_opening->shownSince);
            }
            m_state.activeBreakSession.reset();
            saveState();
        }
    }
    // Comes after the session is settled. Clearing the active break lets the ticks run the rules
    // again, and they act on whatever session is left in m_state.
    finishOpening(window);
    updateGlobalNextBreak(m_services.breaks.breaks());
}

void Scheduler::finishOpening(const QString& goneWindow)
{
    // Set before the rest is closed, because each window that goes reports to endOpening() in
    // turn. Callers must have an opening.
    m_opening->ended = true;
    m_services.windows.closeAllBut(goneWindow);
    m_services.status.setActiveBreak(std::nullopt);
}

void Scheduler::recordBreak(const BreakSession& session, const QString& name, HistoryEvent::Outcome outcome,
                            qint64 endedAt, std::optional<qint64> shownSince)
{
    HistoryEvent event;
    event.kind = HistoryEvent::Kind::Break;
    event.scheduleId = session.breakId;
    event.scheduleName = name;
    event.quick = isQuickBreak(session.breakId);
    event.startedAt = session.startedAt;
    event.plannedEndAt = session.endsAt;
    event.endedAt = endedAt;
    event.outcome = outcome;
    // Counted from the first window, but not from before the start, so a clock set back in between
    // adds no time. Started at 10:00:00, seen from 10:00:02 and ended at 10:05:00, it gives 298.
    // Without a moment the field stays unset.
    if (shownSince)
        event.secondsShown = secondsBetween(std::max(*shownSince, session.startedAt), endedAt);
    m_services.history.record(event);
}

// Serves both the holds and the idle postponements; the reason in the entry tells them apart.
void Scheduler::recordHold(const QString& breakId, const Hold& hold, qint64 endedAt)
{
    HistoryEvent event;
    event.kind = HistoryEvent::Kind::Held;
    event.scheduleId = breakId;
    event.scheduleName = hold.name;
    event.startedAt = hold.since;
    event.endedAt = endedAt;
    event.reason = hold.reason;
    event.times = hold.times;
    m_services.history.record(event);
}

void Scheduler::moveOn(Stretches& stretches, const QString& breakId, const QString& name, HistoryEvent::Reason reason,
                       qint64 now)
{
    // The first move opens a stretch with a count of 1, and later ones only raise the count.
    // Start, name and reason keep their first values, so a hold that began with a lock is released
    // as one, even if a call held it later.
    const auto under = stretches.find(breakId);
    if (under == stretches.end())
        stretches.insert(breakId, {name, now, reason, 1});
    else
        ++under->times;
}

void Scheduler::endStretch(Stretches& stretches, const QString& breakId, qint64 endedAt)
{
    if (const auto under = stretches.constFind(breakId); under != stretches.constEnd()) {
        // Recorded before the erase, which makes the iterator invalid. An id without a stretch is
        // passed over.
        recordHold(breakId, *under, endedAt);
        stretches.erase(under);
    }
}

void Scheduler::endStretches(Stretches& stretches, qint64 endedAt)
{
    for (auto under = stretches.cbegin(); under != stretches.cend(); ++under)
        recordHold(under.key(), *under, endedAt);
    stretches.clear();
}

// Writes what is known of a break that was running when the program last ended. The caller must
// have checked that there is a session.
void Scheduler::recordLeftoverSession(qint64 now)
{
    const BreakSession& session = *m_state.activeBreakSession;
    const BreakList& breaks = m_services.breaks.breaks();
    const BreakDefinition* found = findBreakById(breaks, session.breakId);
    // A quick break is not kept across a restart, nor one whose schedule is gone; neither is reopened.
    const bool reopens = found && now < session.endsAt;
    // For a quick break the name the user gave is not stored in the session, so the general one is
    // used.
    const QString name = found ? found->name : isQuickBreak(session.breakId) ? quickBreakName : session.breakId;
    // Take a break from 10:00 to 10:05. A start at 10:03 records it as restored, ending at 10:03,
    // if its schedule still exists. A start at 11:00 records it as interrupted and ending at
    // 10:05, so downtime is not counted. How long it was seen is not known.
    recordBreak(session, name, reopens ? HistoryEvent::Outcome::Restored : HistoryEvent::Outcome::Interrupted,
                reopens ? now : std::min(now, session.endsAt), std::nullopt);
}

bool Scheduler::breakWindowsStillOpen() const
{
    // An opening is kept after it has ended, so this stays true while its last windows close.
    return m_opening && m_services.windows.anyOpen();
}

bool Scheduler::openingTimedOut(qint64 now) const
{
    // finishOpening() sets `ended`, so one opening times out once and not on each following tick.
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
    // The offsets are kept until the zone in the working hours changes. The rebuild replaces the
    // object, so a reference from an earlier call must not be held on to.
    if (!m_zoneOffsets || m_zoneOffsets->zoneId() != zoneId)
        m_zoneOffsets = std::make_unique<ZoneOffsets>(zoneId);
    return *m_zoneOffsets;
}
