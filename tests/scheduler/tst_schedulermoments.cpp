// SPDX-License-Identifier: GPL-3.0-or-later
// Breaks that fit the moment: put off from the notice or the tray, time away counted as a break, held while a
// full-screen window or a call is in the way, and never opened over a lock screen.
#include "SchedulerHarness.h"
#include "scheduler/TriggerPlacement.h"

#include <QTest>

using namespace SchedulerHarness;

namespace {

// In milliseconds, like the clock; tickFor() and tickUntilBreak() count ticks of one second
// instead, so a span is divided by this before it is ticked through.
constexpr qint64 second = 1000;

// Keeps the order of the notice's own list, so comparing the result checks the order of the
// actions as well as which are offered.
QStringList actionKeys(const FakeNotices::Notice& notice)
{
    QStringList keys;
    for (const NoticeAction& action : notice.actions)
        keys << action.key;
    return keys;
}

// Lets the user walk away in one of the three ways, and come back.
enum class Away { Idle, Locked, Asleep };

// Away (an idle minute, locked, asleep), or back.
void setAway(Harness& h, Away how, bool away)
{
    switch (how) {
    case Away::Idle:
        // The faked idle time has to be in place before checkIdleStatus() runs, or the check would
        // still see the old one. Leaving reports a full minute of idleness already gone by, coming
        // back reports none.
        h.idleTime.setIdleTimeMs(away ? quint32(minute) : 0);
        h.idle.checkIdleStatus();
        break;
    case Away::Locked:
        h.moment.setLocked(away);
        break;
    case Away::Asleep:
        h.moment.setAsleep(away);
        break;
    }
}

} // namespace

// Lets a test row carry an Away through QVariant, as addColumn() and QFETCH need. The macro
// specialises a Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Away)

class TestSchedulerMoments : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests; one ending in _data fills the rows for the slot of
    // the same name and is not a test itself.
    void noticeOffersPostponeUntilTheLimit_data();
    void noticeOffersPostponeUntilTheLimit();
    void postponeIsRefused_data();
    void postponeIsRefused();
    void startNowStartsAtTheNextTick();
    void trayPostponeFollowsTheStatus();
    void timeAwayCountsAsABreak_data();
    void timeAwayCountsAsABreak();
    void sleepingThroughTheTrigger_data();
    void sleepingThroughTheTrigger();
    void doNotDisturbHoldsTheDueBreak_data();
    void doNotDisturbHoldsTheDueBreak();
    void doNotDisturbGivesWayAfterTheLongestHold();
    void doNotDisturbOffWatchesNothing();
    void lockScreenHoldsUntilUnlock_data();
    void lockScreenHoldsUntilUnlock();
};

// The last list of each row has no "postpone" in it; that is what ends the loop in the test.
void TestSchedulerMoments::noticeOffersPostponeUntilTheLimit_data()
{
    QTest::addColumn<int>("limit");
    // The action keys of each notice in turn, postponing whenever the notice offers it.
    QTest::addColumn<QList<QStringList>>("notices");

    const QStringList both{"postpone", "start-now"};
    const QStringList startOnly{"start-now"};
    // The inner braces are one empty list: one notice is still expected, but without actions. An
    // empty outer list would skip the loop and check no notice at all.
    QTest::newRow("off: no actions at all") << 0 << QList<QStringList>{{}};
    QTest::newRow("once") << 1 << QList<QStringList>{both, startOnly};
    QTest::newRow("twice, the default") << 2 << QList<QStringList>{both, both, startOnly};
}

// Walks from notice to notice. With a limit of 2 the break is due at 10 minutes and announced at
// 8; two postponements move it to 15 and then 20 minutes, announced at 13 and 18, and the last
// notice no longer offers to postpone.
void TestSchedulerMoments::noticeOffersPostponeUntilTheLimit()
{
    QFETCH(int, limit);
    QFETCH(QList<QStringList>, notices);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.settings.updateSettings({{"postponeLimit", limit}});
    h.setBreaks({makeBreak("a", 10), makeBreak("b", 60)});
    h.scheduler.init();

    // Kept by hand from here on, five minutes further with each press, so the scheduler's times
    // are compared with a sum of the test's own.
    qint64 due = h.timeOf("a");
    for (qsizetype i = 0; i < notices.size(); ++i) {
        // Up to the second of the notice.
        h.tickFor(int((due - h.clock.nowMs()) / second) - 120);
        // The list holds every notice shown so far, so its size also proves that none came in
        // between.
        QCOMPARE(h.notices.shown().size(), i + 1);
        const FakeNotices::Notice& notice = h.notices.shown().last();
        QCOMPARE(notice.body, QStringLiteral("A in 2 minutes."));
        // The order counts too: postponing comes first and starting now last, which the label
        // checks below rely on.
        QCOMPARE(actionKeys(notice), notices.at(i));
        if (!notices.at(i).contains("postpone"))
            break;
        QCOMPARE(notice.actions.first().label, QStringLiteral("Postpone 5 minutes"));
        QCOMPARE(notice.actions.last().label, QStringLiteral("Start now"));
        // An ignored message is also a demand: Qt Test fails the test if it never arrives. It has
        // to be announced before the step that logs it.
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Postponed from the notice: A");
        QVERIFY(h.notices.pressAction("postpone"));
        QCOMPARE(h.timeOf("a"), due + 5 * minute);
        // The file must already hold the new time right after the press, without another tick, or
        // a restart would bring back the old one.
        QCOMPARE(h.stateOnDisk().value("nextTriggerTimes").toObject().value("a").toInteger(), due + 5 * minute);
        due += 5 * minute;
    }
    // Holds for a limit that is used up as well as for a limit of 0, where nothing was postponed.
    QCOMPARE(h.status.postponeAllowed(), false);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    // The loop stops at the second of the last notice, two minutes ahead, so the break must take
    // exactly 120 ticks; the budget of 121 leaves room to see it come late.
    QCOMPARE(h.tickUntilBreak(121), 120);
}

// The situation picks the branch that spoils the postponement after the notice went out; the
// refusal is the exact line the scheduler must log for it.
void TestSchedulerMoments::postponeIsRefused_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("paused") << "paused"
                            << "[Scheduler] Postpone refused (paused): A";
    QTest::newRow("a break is running") << "running"
                                        << "[Scheduler] Postpone refused (a break is running): A";
    QTest::newRow("another break came first") << "other next"
                                              << "[Scheduler] Postpone refused (no longer the next break): A";
}

void TestSchedulerMoments::postponeIsRefused()
{
    QFETCH(QString, situation);
    QFETCH(QString, refusal);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 10), makeBreak("b", 60)});
    h.scheduler.init();
    // Two minutes before the break is due, so its notice is up and can be pressed once the
    // situation has changed.
    h.tickFor(8 * 60);
    QCOMPARE(h.notices.shown().size(), 1);

    if (situation == "paused") {
        h.status.pauseScheduler();
    } else if (situation == "running") {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Quick Break");
        h.scheduler.triggerQuickBreak({});
    } else {
        // A new schedule due sooner takes the place of the one announced.
        h.breaks.addBreak(makeBreak("c", 1));
        QCOMPARE(h.nextId(), QStringLiteral("c"));
    }
    // Taken after the situation is set up, so whatever that did to the times is not mistaken for
    // an effect of the press.
    const TriggerTimes before = h.scheduler.state().nextTriggerTimes;
    QTest::ignoreMessage(QtInfoMsg, qPrintable(refusal));
    // The notice went out before things changed and still has its action, so the press goes
    // through; it is the scheduler that must refuse and leave all times as they were.
    QVERIFY(h.notices.pressAction("postpone"));
    QCOMPARE(h.scheduler.state().nextTriggerTimes, before);
}

// Starting from the notice only brings the break forward; opening it is left to the tick, the same
// way as for a break that fell due by itself.
void TestSchedulerMoments::startNowStartsAtTheNextTick()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 10), makeBreak("b", 60)});
    h.scheduler.init();
    h.tickFor(8 * 60);

    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Starting from the notice: A");
    // Each reading of the clock now moves it on by a millisecond, as a real one would between two
    // readings. The break must still be due at the very next tick.
    h.clock.setStepPerRead(1);
    QVERIFY(h.notices.pressAction("start-now"));
    h.clock.setStepPerRead(0);
    // Nothing may open from within the press itself.
    QVERIFY(!h.status.activeBreak());
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    QCOMPARE(h.tickUntilBreak(5), 1);
    // Counted from this start, as any break.
    QCOMPARE(h.timeOf("a"), h.clock.nowMs() + 10 * minute);
}

// The status tells the tray whether postponing is on offer, so it has to change with every pause,
// postponement, running break and change of settings, without waiting for a tick.
void TestSchedulerMoments::trayPostponeFollowsTheStatus()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    // One postponement uses up the limit, so the second call is the one refused.
    h.settings.updateSettings({{"postponeLimit", 1}});
    h.setBreaks({makeBreak("a", 10, 60), makeBreak("b", 60)});
    h.scheduler.init();
    QVERIFY(h.status.postponeAllowed());

    h.status.pauseScheduler();
    QVERIFY(!h.status.postponeAllowed());
    h.status.resumeScheduler();
    QVERIFY(h.status.postponeAllowed());

    const qint64 due = h.timeOf("a");
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Postponed from the tray: A");
    h.scheduler.postponeNextBreak();
    QCOMPARE(h.timeOf("a"), due + 5 * minute);
    QVERIFY(!h.status.postponeAllowed());
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Postpone refused (postponed 1 times in a row): A");
    // The tray calls the scheduler directly, so the limit must hold there too and not just in what
    // the status offers.
    h.scheduler.postponeNextBreak();
    QCOMPARE(h.timeOf("a"), due + 5 * minute);

    // Once the break came and went, it may be put off again.
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    // Postponed once, the break comes after 15 minutes, well within the 20 allowed here. The
    // budget also ends long before the other break at 60.
    QVERIFY(h.tickUntilBreak(20 * 60) > 0);
    QVERIFY(!h.status.postponeAllowed());
    // The break lasts 60 seconds; the clock passes its end before the window is reported gone, so
    // this is a break taken in full.
    h.clock.advanceMs(60 * second);
    h.windows.fireDestroyed(h.windows.openedWindows().last().name);
    QVERIFY(!h.status.activeBreak());
    // Postponing is about the next break, so it must be the same one again: it is due 10 minutes
    // after its start, long before the other.
    QCOMPARE(h.nextId(), QStringLiteral("a"));
    QVERIFY(h.status.postponeAllowed());

    // A limit of 0 withdraws the offer at once, though this break has not been postponed since it
    // last ran.
    h.settings.updateSettings({{"postponeLimit", 0}});
    QVERIFY(!h.status.postponeAllowed());
}

void TestSchedulerMoments::timeAwayCountsAsABreak_data()
{
    QTest::addColumn<Away>("how");
    QTest::addColumn<bool>("counts");

    // Each way of being away is tried with the setting on and off, so no way can slip past the
    // setting.
    for (const auto& [name, how] :
         {std::pair("idle", Away::Idle), std::pair("locked", Away::Locked), std::pair("asleep", Away::Asleep)}) {
        QTest::addRow("%s, setting on", name) << how << true;
        QTest::addRow("%s, setting off", name) << how << false;
    }
}

// The time away is compared with the length of each break separately. Those it covers start
// counting afresh from the return; the longer one keeps its time.
void TestSchedulerMoments::timeAwayCountsAsABreak()
{
    QFETCH(Away, how);
    QFETCH(bool, counts);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    // Idle counts from the last input, a minute before it was noticed.
    h.settings.updateSettings({{"timeAwayCountsAsBreak", counts}, {"idleThresholdMinutes", 1}});
    // Three minutes away: long enough for the short breaks, not for the five-minute one.
    h.setBreaks({makeBreak("one", 20, 60), makeBreak("three", 30, 180), makeBreak("five", 40, 300)});
    h.scheduler.init();
    // The minute of ticks moves the clock away from the start, so a break counted afresh cannot
    // pass for one left alone.
    h.tickFor(60);
    const TriggerTimes before = h.scheduler.state().nextTriggerTimes;

    setAway(h, how, true);
    // The idle minute reported on leaving is already part of the absence, so two more make three.
    // All ways thus end at 180 seconds, exactly the length of the middle break: equal is long
    // enough.
    h.clock.advanceMs(how == Away::Idle ? 2 * minute : 3 * minute);
    if (counts) {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Time away counted as a break: ONE");
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Time away counted as a break: THREE");
    }
    setAway(h, how, false);
    const qint64 back = h.clock.nowMs();

    if (!counts) {
        // With the setting off, coming back leaves every time as it was, not just those of the
        // short breaks.
        QCOMPARE(h.scheduler.state().nextTriggerTimes, before);
        return;
    }
    // Counted from the return, not from when the user left or from the old trigger time.
    QCOMPARE(h.timeOf("one"), back + 20 * minute);
    QCOMPARE(h.timeOf("three"), back + 30 * minute);
    // 180 seconds away do not cover 300, and a part of a break earns nothing.
    QCOMPARE(h.timeOf("five"), before.value("five"));
    QCOMPARE(h.stateOnDisk().value("nextTriggerTimes").toObject().value("one").toInteger(), back + 20 * minute);
    QCOMPARE(h.nextId(), QStringLiteral("one"));
}

void TestSchedulerMoments::sleepingThroughTheTrigger_data()
{
    QTest::addColumn<bool>("timeAwayCounts");
    QTest::addColumn<bool>("wakeAnnounced");
    QTest::newRow("off: the break comes at once on waking") << false << true;
    QTest::newRow("on: the sleep was the break") << true << true;
    // The first tick after hours of silence is the wake, whether or not the desktop says so before it.
    QTest::newRow("on, the wake seen from the ticks alone") << true << false;
}

// The break is due after 30 minutes and the machine sleeps for two hours. The wake may be told by
// the desktop or only show as a jump between ticks; either way the sleep may count just once.
void TestSchedulerMoments::sleepingThroughTheTrigger()
{
    QFETCH(bool, timeAwayCounts);
    QFETCH(bool, wakeAnnounced);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.settings.updateSettings({{"timeAwayCountsAsBreak", timeAwayCounts}});
    h.setBreaks({makeBreak("a", 30, 120)});
    h.scheduler.init();
    h.tickFor(60);

    h.moment.setAsleep(true);
    // A tick just before the machine really sleeps is no wake.
    h.tickFor(1);
    // The clock jumps without ticks in between, as it does for a process that was suspended.
    h.clock.advanceMs(120 * minute);
    if (timeAwayCounts)
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Time away counted as a break: A");
    // Read before the wake is announced or ticked, as the base for the time expected at the end.
    const qint64 woke = h.clock.nowMs();
    if (wakeAnnounced)
        h.moment.setAsleep(false);
    if (!timeAwayCounts) {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
        // Long overdue, the break needs no more than the first tick, and comes once rather than
        // for each interval slept through.
        QCOMPARE(h.tickUntilBreak(1), 1);
        return;
    }
    h.tickFor(1);
    // The desktop's own word, late, changes nothing.
    const TriggerTimes after = h.scheduler.state().nextTriggerTimes;
    h.moment.setAsleep(false);
    QCOMPARE(h.scheduler.state().nextTriggerTimes, after);
    // With the tick above this makes a full minute awake, in which the overdue break must not come
    // after all.
    h.tickFor(59);
    QVERIFY(!h.status.activeBreak());
    // Without an announcement the wake is noticed at the first tick, a second after the clock
    // jumped, and the 30 minutes run from there.
    QCOMPARE(h.timeOf("a"), woke + (wakeAnnounced ? 0 : 1000) + 30 * minute);
}

// A full-screen window matters only on a monitor the break would cover, while a call matters
// wherever the break is shown. An empty reason marks the row where the break must come on time.
void TestSchedulerMoments::doNotDisturbHoldsTheDueBreak_data()
{
    QTest::addColumn<QString>("displayTarget");
    QTest::addColumn<QRect>("fullscreen"); // empty: none
    QTest::addColumn<bool>("call");
    QTest::addColumn<QString>("reason"); // empty: not held

    // These match the two monitors set up side by side in the test.
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1920, 1080);
    QTest::newRow("fullscreen on the primary monitor") << "primary" << left << false << "fullscreen app";
    QTest::newRow("fullscreen on a monitor the break leaves alone") << "primary" << right << false << "";
    QTest::newRow("fullscreen on one of all monitors") << "all" << right << false << "fullscreen app";
    QTest::newRow("a call") << "primary" << QRect() << true << "call";
    QTest::newRow("both: the window is named") << "all" << left << true << "fullscreen app";
}

// The hold pushes the trigger time ahead in small steps rather than stopping the schedule, so the
// break is always due shortly after the condition ends.
void TestSchedulerMoments::doNotDisturbHoldsTheDueBreak()
{
    QFETCH(QString, displayTarget);
    QFETCH(QRect, fullscreen);
    QFETCH(bool, call);
    QFETCH(QString, reason);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.settings.updateSettings({{"displayTarget", displayTarget}});
    h.windows.setMonitors({{"LEFT", {0, 0}, {1920, 1080}}, {"RIGHT", {1920, 0}, {1920, 1080}}});
    h.setBreaks({makeBreak("a", 10), makeBreak("b", 60)});
    h.scheduler.init();
    QVERIFY(h.moment.isWatchingDoNotDisturb());
    if (!fullscreen.isEmpty())
        h.moment.setFullscreenWindow(fullscreen);
    h.moment.setCallRunning(call);
    // Taken before the hold, to show later that holding one break does not move the other.
    const qint64 bBefore = h.timeOf("b");

    if (reason.isEmpty()) {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
        // Exactly on time, to the tick: a window on the other monitor may not delay it at all.
        QCOMPARE(h.tickUntilBreak(10 * 60), 10 * 60);
        QCOMPARE(h.notices.shown().size(), 1);
        return;
    }
    QTest::ignoreMessage(QtInfoMsg,
                         qPrintable(QStringLiteral("[Scheduler] Do not disturb (%1): holding break: A").arg(reason)));
    // No break within 25 minutes, which is 15 minutes past its due time.
    QCOMPARE(h.tickUntilBreak(25 * 60), -1);
    // Held a minute at a time; no notice while the condition stood; the others count on.
    QVERIFY(h.timeOf("a") > h.clock.nowMs());
    QVERIFY(h.timeOf("a") <= h.clock.nowMs() + minute);
    QVERIFY(h.notices.shown().isEmpty());
    QCOMPARE(h.timeOf("b"), bBefore);

    // Over: logged once, and the break comes at its held time, within the minute.
    h.moment.setFullscreenWindow(std::nullopt);
    h.moment.setCallRunning(false);
    QTest::ignoreMessage(
        QtInfoMsg,
        qPrintable(QStringLiteral("[Scheduler] Do not disturb (%1) is over: break no longer held: A").arg(reason)));
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    // The held time is at most a minute ahead, so up to 60 ticks are fine; the budget has one
    // more.
    const int waited = h.tickUntilBreak(61);
    QVERIFY(waited > 0 && waited <= 60);
}

// A hold may not put a break off for good: the call goes on throughout, and the break must start
// in spite of it.
void TestSchedulerMoments::doNotDisturbGivesWayAfterTheLongestHold()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.settings.updateSettings({{"longestHoldMinutes", 15}});
    h.setBreaks({makeBreak("a", 10), makeBreak("b", 60)});
    h.scheduler.init();
    h.moment.setCallRunning(true);

    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Do not disturb (call): holding break: A");
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Do not disturb (call): held as long as it may be, starting break: A");
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    // The budget of 40 minutes ends before the other break is due at 60, so the one that comes can
    // only be the held one.
    const int waited = h.tickUntilBreak(40 * 60);
    // Due at ten minutes, held fifteen, and the minute step it was held by last.
    QVERIFY2(waited >= 25 * 60 && waited <= 26 * 60, qPrintable(QString::number(waited)));

    // The next time of the same schedule gets a hold of its own.
    h.clock.advanceMs(120 * second);
    h.windows.fireDestroyed(h.windows.openedWindows().last().name);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Do not disturb (call): holding break: A");
    h.tickFor(10 * 60);
    QVERIFY(!h.status.activeBreak());
}

// Turning the setting off stops the watching for windows and calls but not for the session, and a
// running call no longer delays anything.
void TestSchedulerMoments::doNotDisturbOffWatchesNothing()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.settings.updateSettings({{"holdDuringFullscreenAndCalls", false}});
    h.setBreaks({makeBreak("a", 10)});
    h.scheduler.init();
    QVERIFY(h.moment.isWatchingSession());
    QVERIFY(!h.moment.isWatchingDoNotDisturb());
    h.moment.setCallRunning(true);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    QCOMPARE(h.tickUntilBreak(10 * 60), 10 * 60);

    // The change takes effect while running, without another init().
    h.settings.updateSettings({{"holdDuringFullscreenAndCalls", true}});
    QVERIFY(h.moment.isWatchingDoNotDisturb());
}

// The break lasts two minutes. Thirty minutes locked cover it, one minute does not, and with the
// setting off the length of the lock makes no difference.
void TestSchedulerMoments::lockScreenHoldsUntilUnlock_data()
{
    QTest::addColumn<bool>("timeAwayCounts");
    QTest::addColumn<int>("lockedMinutes");
    QTest::addColumn<bool>("comesAtUnlock");

    QTest::newRow("the break comes at the first tick after unlock") << false << 30 << true;
    QTest::newRow("long enough to count as the break") << true << 30 << false;
    QTest::newRow("too short to count: it comes") << true << 1 << true;
}

// The lock begins at 9:30 and the break is due at 10:00, so it falls due behind the lock screen in
// every row. In the long rows it stays held until 39:30, far beyond the 15 minutes a
// do-not-disturb hold may last.
void TestSchedulerMoments::lockScreenHoldsUntilUnlock()
{
    QFETCH(bool, timeAwayCounts);
    QFETCH(int, lockedMinutes);
    QFETCH(bool, comesAtUnlock);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    // Longer than any lock here: a lock screen is not do not disturb.
    h.settings.updateSettings(
        {{"timeAwayCountsAsBreak", timeAwayCounts}, {"longestHoldMinutes", 15}, {"idleEnabled", false}});
    h.setBreaks({makeBreak("a", 10, 120), makeBreak("b", 90)});
    h.scheduler.init();
    // Locked half a minute before the break is due.
    h.tickFor(10 * 60 - 30);

    h.moment.setLocked(true);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Session locked: holding break: A");
    h.tickFor(lockedMinutes * 60);
    QVERIFY(!h.status.activeBreak());
    // Looks at every window opened so far, so one that opened and closed again behind the lock
    // screen would be found too.
    QVERIFY(h.windows.openedWindows().isEmpty());

    if (!comesAtUnlock)
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Time away counted as a break: A");
    else
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Session unlocked: break no longer held: A");
    // Read while the clock still stands, before the readings of the unlock start to move it.
    const qint64 unlockedAt = h.clock.nowMs();
    // A real clock moves between the readings of one unlock.
    h.clock.setStepPerRead(1);
    h.moment.setLocked(false);
    h.clock.setStepPerRead(0);
    if (comesAtUnlock) {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
        // The unlock itself must end the hold. A break left at its held time could take up to a
        // minute more, and the budget of 61 would show that as a wrong count.
        QCOMPARE(h.tickUntilBreak(61), 1);
    } else {
        h.tickFor(60);
        QVERIFY(!h.status.activeBreak());
        // Allows no slack, although the clock moved with each reading during the unlock.
        QCOMPARE(h.timeOf("a"), unlockedAt + 10 * minute);
    }
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestSchedulerMoments)
#include "tst_schedulermoments.moc"
