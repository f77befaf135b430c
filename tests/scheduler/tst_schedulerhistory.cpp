// SPDX-License-Identifier: GPL-3.0-or-later
// What the scheduler tells the history: how each break that opened ended, and the breaks that did not open.
#include "SchedulerHarness.h"

#include <QTest>

using namespace SchedulerHarness;

namespace {

constexpr qint64 second = 1000;

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;
using Reason = HistoryEvent::Reason;

HistoryEvent breakEvent(const QString& id, const QString& name, bool quick, qint64 startedAt, qint64 plannedEndAt,
                        qint64 endedAt, Outcome outcome, std::optional<qint64> secondsShown)
{
    HistoryEvent event;
    event.kind = Kind::Break;
    event.scheduleId = id;
    event.scheduleName = name;
    event.quick = quick;
    event.startedAt = startedAt;
    event.plannedEndAt = plannedEndAt;
    event.endedAt = endedAt;
    event.outcome = outcome;
    event.secondsShown = secondsShown;
    return event;
}

HistoryEvent heldEvent(qint64 startedAt, qint64 endedAt, Reason reason, int times)
{
    HistoryEvent event;
    event.kind = Kind::Held;
    event.scheduleId = QStringLiteral("a");
    event.scheduleName = QStringLiteral("A");
    event.startedAt = startedAt;
    event.endedAt = endedAt;
    event.reason = reason;
    event.times = times;
    return event;
}

// "a" every ten minutes, two minutes long, skippable after 30 s; "b" far off.
void twoSchedules(Harness& h)
{
    h.allDayUtc();
    BreakDefinition a = makeBreak("a", 10, 120);
    a.skipAfterSeconds = 30;
    h.setBreaks({a, makeBreak("b", 90, 600)});
}

// Ticks until "a" runs and its window is up; answers when it started.
qint64 startA(Harness& h)
{
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    if (h.tickUntilBreak(10 * 60) < 0)
        return -1;
    h.windows.fireCreated(QStringLiteral("break_window_0"));
    return h.scheduler.state().activeBreakSession->startedAt;
}

} // namespace

class TestSchedulerHistory : public QObject
{
    Q_OBJECT

private slots:
    void aBreakThatOpenedIsKeptWithItsEnd_data();
    void aBreakThatOpenedIsKeptWithItsEnd();
    void aWindowKilledUnderTheLockEndsNothing();
    void aQuickBreakClosedUnderItsLockIsSkipped();
    void aBreakWhoseWindowsCannotBeShownAgainIsInterrupted();
    void quittingDuringABreak();
    void aHoldUnderWayWhenTheProgramStops();
    void aBreakLeftFromBeforeTheStart_data();
    void aBreakLeftFromBeforeTheStart();
    void postponesAreKept_data();
    void postponesAreKept();
    void timeAwayTakenAsTheBreak();
    void aHoldIsOneRowForItsWholeStretch_data();
    void aHoldIsOneRowForItsWholeStretch();
};

void TestSchedulerHistory::aBreakThatOpenedIsKeptWithItsEnd_data()
{
    QTest::addColumn<bool>("quick");
    QTest::addColumn<int>("closedAfterSeconds");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("completed") << false << 120 << Outcome::Completed;
    QTest::newRow("skipped once the lock ran out") << false << 45 << Outcome::Skipped;
    QTest::newRow("skipped in its last second") << false << 119 << Outcome::Skipped;
    QTest::newRow("quick, completed") << true << 120 << Outcome::Completed;
    QTest::newRow("quick, skipped") << true << 31 << Outcome::Skipped;
}

void TestSchedulerHistory::aBreakThatOpenedIsKeptWithItsEnd()
{
    QFETCH(bool, quick);
    QFETCH(int, closedAfterSeconds);
    QFETCH(Outcome, outcome);
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.scheduler.init();

    qint64 startedAt = 0;
    if (quick) {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Stand up");
        h.scheduler.triggerQuickBreak({{"name", "Stand up"}, {"durationSeconds", 120}, {"skipAfterSeconds", 30}});
        h.windows.fireCreated(QStringLiteral("break_window_0"));
        startedAt = h.clock.nowMs();
    } else {
        startedAt = startA(h);
    }
    const QString id = h.scheduler.state().activeBreakSession->breakId;
    QVERIFY(h.history.events.isEmpty());

    h.clock.advanceMs(closedAfterSeconds * second);
    h.windows.fireDestroyed(QStringLiteral("break_window_0"));
    const HistoryEvents expected{breakEvent(id, quick ? "Stand up" : "A", quick, startedAt, startedAt + 120 * second,
                                            startedAt + closedAfterSeconds * second, outcome, closedAfterSeconds)};
    QCOMPARE(h.history.events, expected);
}

void TestSchedulerHistory::aWindowKilledUnderTheLockEndsNothing()
{
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.scheduler.init();
    const qint64 startedAt = startA(h);

    h.clock.advanceMs(10 * second);
    QTest::ignoreMessage(QtWarningMsg,
                         "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.");
    h.windows.fireDestroyed(QStringLiteral("break_window_0"));
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    h.tickFor(1);
    QVERIFY(h.history.events.isEmpty());

    // The reopened window shows the same break: it has been on screen since it first opened.
    h.windows.fireCreated(QStringLiteral("break_window_0"));
    h.clock.advanceMs(109 * second);
    h.windows.fireDestroyed(QStringLiteral("break_window_0"));
    const HistoryEvents expected{breakEvent("a", "A", false, startedAt, startedAt + 120 * second,
                                            startedAt + 120 * second, Outcome::Completed, 120)};
    QCOMPARE(h.history.events, expected);
}

void TestSchedulerHistory::aQuickBreakClosedUnderItsLockIsSkipped()
{
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Quick Break");
    h.scheduler.triggerQuickBreak({{"durationSeconds", 120}, {"skipAfterSeconds", 60}});
    const BreakSession session = *h.scheduler.state().activeBreakSession;
    h.windows.fireCreated(QStringLiteral("break_window_0"));

    // Killed under the lock; not in the list, it cannot be opened again.
    h.clock.advanceMs(10 * second);
    QTest::ignoreMessage(QtWarningMsg,
                         "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.");
    h.windows.fireDestroyed(QStringLiteral("break_window_0"));
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    h.tickFor(1);
    QVERIFY(!h.scheduler.state().activeBreakSession);
    const HistoryEvents expected{breakEvent(session.breakId, "Quick Break", true, session.startedAt, session.endsAt,
                                            session.startedAt + 11 * second, Outcome::Skipped, 11)};
    QCOMPARE(h.history.events, expected);
}

void TestSchedulerHistory::aBreakWhoseWindowsCannotBeShownAgainIsInterrupted()
{
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.scheduler.init();
    const qint64 startedAt = startA(h);

    // On screen for 20 s, then killed; its reopening fails twice.
    h.clock.advanceMs(20 * second);
    QTest::ignoreMessage(QtWarningMsg,
                         "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.");
    h.windows.fireDestroyed(QStringLiteral("break_window_0"));
    for (int attempt = 0; attempt < 2; ++attempt) {
        QTest::ignoreMessage(QtWarningMsg,
                             "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
        h.tickFor(1);
        if (attempt == 0)
            QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Break window could not be shown. It will be opened again.");
        else
            QTest::ignoreMessage(QtWarningMsg,
                                 "[Scheduler] Break windows could not be shown twice in a row. Ending the break: A");
        h.windows.fireFailed(QStringLiteral("break_window_0"));
    }
    QVERIFY(!h.scheduler.state().activeBreakSession);
    const HistoryEvents expected{breakEvent("a", "A", false, startedAt, startedAt + 120 * second,
                                            startedAt + 22 * second, Outcome::Interrupted, 22)};
    QCOMPARE(h.history.events, expected);
}

void TestSchedulerHistory::quittingDuringABreak()
{
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.scheduler.init();
    const qint64 startedAt = startA(h);

    h.clock.advanceMs(40 * second);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Intentional shutdown requested. Clearing active break state.");
    h.scheduler.shutdown();
    const HistoryEvents expected{
        breakEvent("a", "A", false, startedAt, startedAt + 120 * second, startedAt + 40 * second, Outcome::Quit, 40)};
    QCOMPARE(h.history.events, expected);
}

void TestSchedulerHistory::aHoldUnderWayWhenTheProgramStops()
{
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.scheduler.init();
    const qint64 due = h.timeOf("a");
    h.tickFor(int((due - h.clock.nowMs()) / second) - 30);
    h.moment.setCallRunning(true);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Do not disturb (call): holding break: A");
    h.tickFor(90);

    h.scheduler.stop();
    QCOMPARE(h.history.events, HistoryEvents{heldEvent(due, h.clock.nowMs(), Reason::Call, 2)});
    // Stopping again tells nothing new.
    h.scheduler.stop();
    QCOMPARE(h.history.events.size(), 1);
}

void TestSchedulerHistory::aBreakLeftFromBeforeTheStart_data()
{
    QTest::addColumn<bool>("quick");
    // When the program starts again, counted from the break's start.
    QTest::addColumn<int>("restartAfterSeconds");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("reopened") << false << 30 << Outcome::Restored;
    QTest::newRow("over while the program was not running") << false << 300 << Outcome::Interrupted;
    QTest::newRow("a quick break is not reopened") << true << 30 << Outcome::Interrupted;
}

void TestSchedulerHistory::aBreakLeftFromBeforeTheStart()
{
    QFETCH(bool, quick);
    QFETCH(int, restartAfterSeconds);
    QFETCH(Outcome, outcome);
    TempStoreFile file;
    qint64 startedAt = 0;
    QString id;
    {
        Harness first(file);
        twoSchedules(first);
        first.scheduler.init();
        if (quick) {
            QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Quick Break");
            first.scheduler.triggerQuickBreak({{"durationSeconds", 120}});
            startedAt = first.clock.nowMs();
        } else {
            startedAt = startA(first);
        }
        id = first.scheduler.state().activeBreakSession->breakId;
        first.store.flush();
        // Killed: nothing more is heard from it.
    }
    Harness restarted(file, startedAt + restartAfterSeconds * second);
    if (restartAfterSeconds < 120)
        QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Interrupted active break detected on startup!");
    else
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Active break naturally completed during downtime.");
    restarted.scheduler.init();

    const qint64 plannedEnd = startedAt + 120 * second;
    const qint64 restartedAt = startedAt + restartAfterSeconds * second;
    const HistoryEvents expected{breakEvent(id, quick ? "Quick Break" : "A", quick, startedAt, plannedEnd,
                                            std::min(restartedAt, plannedEnd), outcome, std::nullopt)};
    QCOMPARE(restarted.history.events, expected);
    if (outcome != Outcome::Restored)
        return;

    // The reopened break is a break of its own, on screen from its reopening.
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    restarted.tickFor(1);
    restarted.windows.fireCreated(QStringLiteral("break_window_0"));
    restarted.clock.advanceMs(plannedEnd - restarted.clock.nowMs());
    restarted.windows.fireDestroyed(QStringLiteral("break_window_0"));
    QCOMPARE(restarted.history.events.size(), 2);
    QCOMPARE(restarted.history.events.last(),
             breakEvent(id, "A", false, startedAt, plannedEnd, plannedEnd, Outcome::Completed, 120 - 31));
}

void TestSchedulerHistory::postponesAreKept_data()
{
    QTest::addColumn<Reason>("from");
    QTest::newRow("the notice") << Reason::Notice;
    QTest::newRow("the tray") << Reason::Tray;
}

void TestSchedulerHistory::postponesAreKept()
{
    QFETCH(Reason, from);
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.scheduler.init();
    const qint64 due = h.timeOf("a");
    h.tickFor(int((due - h.clock.nowMs()) / second) - 120);
    QCOMPARE(h.notices.shown().size(), 1);

    if (from == Reason::Notice) {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Postponed from the notice: A");
        QVERIFY(h.notices.pressAction("postpone"));
    } else {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Postponed from the tray: A");
        h.scheduler.postponeNextBreak();
    }
    HistoryEvent expected;
    expected.kind = Kind::Postponed;
    expected.scheduleId = QStringLiteral("a");
    expected.scheduleName = QStringLiteral("A");
    expected.startedAt = h.clock.nowMs();
    expected.plannedEndAt = due + 5 * minute;
    expected.reason = from;
    QCOMPARE(h.history.events, HistoryEvents{expected});

    // A refused postpone is not one.
    h.settings.updateSettings({{"postponeLimit", 1}});
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Postpone refused (postponed 1 times in a row): A");
    h.scheduler.postponeNextBreak();
    QCOMPARE(h.history.events.size(), 1);
}

void TestSchedulerHistory::timeAwayTakenAsTheBreak()
{
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.settings.updateSettings({{"timeAwayCountsAsBreak", true}, {"idleEnabled", false}});
    h.scheduler.init();
    const qint64 due = h.timeOf("a");
    // Locked half a minute before "a" is due, for three minutes: held, then taken as the break.
    h.tickFor(int((due - h.clock.nowMs()) / second) - 30);
    const qint64 lockedAt = h.clock.nowMs();
    h.moment.setLocked(true);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Session locked: holding break: A");
    h.tickFor(180);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Time away counted as a break: A");
    h.moment.setLocked(false);
    const qint64 unlockedAt = h.clock.nowMs();

    HistoryEvent natural;
    natural.kind = Kind::NaturalBreak;
    natural.scheduleId = QStringLiteral("a");
    natural.scheduleName = QStringLiteral("A");
    natural.startedAt = lockedAt;
    natural.endedAt = unlockedAt;
    const HistoryEvents expected{heldEvent(due, unlockedAt, Reason::Locked, 3), natural};
    QCOMPARE(h.history.events, expected);
}

void TestSchedulerHistory::aHoldIsOneRowForItsWholeStretch_data()
{
    QTest::addColumn<Reason>("reason");
    QTest::newRow("session locked") << Reason::Locked;
    QTest::newRow("a call") << Reason::Call;
    QTest::newRow("away, with breaks postponed") << Reason::Idle;
}

void TestSchedulerHistory::aHoldIsOneRowForItsWholeStretch()
{
    QFETCH(Reason, reason);
    TempStoreFile file;
    Harness h(file);
    twoSchedules(h);
    h.settings.updateSettings({{"idleBehavior", "postpone"}, {"idleThresholdMinutes", 1}});
    h.scheduler.init();
    const qint64 due = h.timeOf("a");
    h.tickFor(int((due - h.clock.nowMs()) / second) - 30);

    switch (reason) {
    case Reason::Locked:
        h.moment.setLocked(true);
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Session locked: holding break: A");
        break;
    case Reason::Call:
        h.moment.setCallRunning(true);
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Do not disturb (call): holding break: A");
        break;
    default:
        h.idleTime.setIdleTimeMs(quint32(2 * minute));
        h.idle.checkIdleStatus();
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtInfoMsg, "[Scheduler] User is idle. Postponing break: A");
        break;
    }
    // Due 30 s in, moved on at the due moment and twice more.
    h.tickFor(150);
    QVERIFY(h.history.events.isEmpty());

    switch (reason) {
    case Reason::Locked:
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Session unlocked: break no longer held: A");
        h.moment.setLocked(false);
        break;
    case Reason::Call:
        h.moment.setCallRunning(false);
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Do not disturb (call) is over: break no longer held: A");
        h.tickFor(1);
        break;
    default:
        h.idleTime.setIdleTimeMs(0);
        h.idle.checkIdleStatus();
        break;
    }
    const qint64 endedAt = h.clock.nowMs();
    QCOMPARE(h.history.events, HistoryEvents{heldEvent(due, endedAt, reason, 3)});
    // The break that comes afterwards starts no second stretch.
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    QVERIFY(h.tickUntilBreak(61) > 0);
    QCOMPARE(h.history.events.size(), 1);
}

QTEST_GUILESS_MAIN(TestSchedulerHistory)
#include "tst_schedulerhistory.moc"
