// SPDX-License-Identifier: GPL-3.0-or-later
#include "SchedulerHarness.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

#include <limits>

using namespace SchedulerHarness;

// Runs a Scheduler against a fake clock, windows, sound cue and notices, and checks its state, its
// store and its log. A test sets hours and breaks, calls init() and then moves time: tickFor()
// lets the scheduler see every second, clock.advanceMs() passes time without a tick. A due break
// becomes a stored session with windows, and the window events a test fires decide whether that
// session ends or is opened again. Messages given to ignoreMessage() have to be announced before
// the step that logs them, and the test fails if they do not appear.
class TestScheduler : public QObject
{
    Q_OBJECT

private slots:
    void firstStartPlacesEveryScheduleAndChoosesEarliest();
    void recalculateKeepsTimesUnlessIntervalChanges();
    void countdownSendsOneTwoMinuteNotice();
    void noNoticeBelowTwoMinutesAndFailedNoticeIsLogged();
    void newWorkingHoursMoveTimesInside();
    void nextBreakWaitsForTheLastBreaksWindows();
    void dueBreakStartsSessionAndOpensWindow();
    void wakingAfterTheTriggerFiresAtOnce();
    void allMonitorsAndFirstWindowEndsTheBreak();
    void earlyCloseReopensWithSameTimes();
    void everyOpeningIsPresentedAsTheSettingSays_data();
    void everyOpeningIsPresentedAsTheSettingSays();
    void presentationChosenDuringABreakShowsFromTheNextOpening();
    void restartDuringBreak_data();
    void restartDuringBreak();
    void windowsThatNeverOpenAreRetried();
    void windowsThatCannotBeShown_data();
    void windowsThatCannotBeShown();
    void failedWindowBesideOneThatOpened_data();
    void failedWindowBesideOneThatOpened();
    void pauseFreezesEveryCountdown();
    void idleBehaviour_data();
    void idleBehaviour();
    void pauseShiftIsSavedNowAndThen_data();
    void pauseShiftIsSavedNowAndThen();
    void otherChangesDuringAPauseAreSavedAtOnce_data();
    void otherChangesDuringAPauseAreSavedAtOnce();
    void quickBreakPushesOverlappingBreaks();
    void quickBreakIsNotRestoredAndNotStackedOnARunningBreak();
    void breakWithoutSoundPlaysNoCue();
    void shutdownClearsTheRunningBreak();
    void storedMomentsOutsideTheWindowAreAbsent();
    void momentsHoldAtTheEndOfTime();
};

// No breaks are set here, so the four schedules the store starts with are placed, each at its own
// interval from now.
void TestScheduler::firstStartPlacesEveryScheduleAndChoosesEarliest()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    const qint64 now = h.clock.nowMs();
    h.scheduler.init();

    QVERIFY(h.scheduler.isInitialized());
    QCOMPARE(h.timeOf("water-break"), now + 45 * minute);
    QCOMPARE(h.timeOf("eye-rest"), now + 30 * minute);
    QCOMPARE(h.timeOf("walking-break"), now + 120 * minute);
    QCOMPARE(h.timeOf("stretch-break"), now + 90 * minute);
    QCOMPARE(h.nextId(), QStringLiteral("eye-rest"));
    QCOMPARE(h.status.nextBreakAt(), std::optional<qint64>(now + 30 * minute));
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(1800.0));
    QCOMPARE(h.storedState().value("nextTriggerTimes").toObject().size(), 4);
    // A key that is missing would read as undefined, for which isNull() is false. The state
    // therefore has to store an explicit null when no break runs.
    QVERIFY(h.storedState().value("activeBreakSession").isNull());
}

void TestScheduler::recalculateKeepsTimesUnlessIntervalChanges()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 30), makeBreak("b", 60)});
    h.scheduler.init();
    const qint64 started = h.clock.nowMs();
    // Five minutes pass so that a time that was kept, counted from the start, differs from one
    // that was placed anew, counted from now.
    h.tickFor(300);

    h.breaks.updateBreak("a", {{"name", "Renamed"}, {"activeDays", QJsonArray{0, 1, 2, 3, 4, 5, 6}}});
    QCOMPARE(h.timeOf("a"), started + 30 * minute);
    QCOMPARE(h.status.nextBreak()->name, QStringLiteral("Renamed"));

    // A new interval starts over from now: "a" moves from minute 30 to minute 5 + 20 = 25.
    h.breaks.updateBreak("a", {{"intervalMinutes", 20}});
    QCOMPARE(h.timeOf("a"), h.clock.nowMs() + 20 * minute);

    // A disabled schedule's interval is not compared: it keeps its time when enabled again.
    h.breaks.toggleBreak("b");
    h.breaks.updateBreak("b", {{"intervalMinutes", 90}});
    h.breaks.toggleBreak("b");
    QCOMPARE(h.timeOf("b"), started + 60 * minute);

    // A schedule added later also counts from now. "c" lands on minute 15, ahead of "a" at 25 and
    // "b" at 60, and so becomes the next break.
    BreakDefinition added = makeBreak("c", 10);
    h.breaks.addBreak(added);
    QCOMPARE(h.timeOf("c"), h.clock.nowMs() + 10 * minute);
    QCOMPARE(h.nextId(), QStringLiteral("c"));
}

void TestScheduler::countdownSendsOneTwoMinuteNotice()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("long", 45), makeBreak("short", 2)});
    // The two-minute schedule is switched off, or it would fall due long before the notice for
    // "long" that this test waits for.
    h.breaks.toggleBreak("short");
    h.scheduler.init();

    // Leaves 121 seconds on the countdown, one above the mark at which the notice goes out.
    h.tickFor(45 * 60 - 121);
    QVERIFY(h.notices.shown().isEmpty());
    QCOMPARE(h.windows.preparations(), 0);
    // Passes the 120-second mark and goes on down to 1, so a notice repeated on later ticks would
    // show up in the count.
    h.tickFor(120);
    QCOMPARE(h.notices.shown().size(), 1);
    // The break's windows are made ready with the notice, once.
    QCOMPARE(h.windows.preparations(), 1);
    QCOMPARE(h.notices.shown().at(0).title, QStringLiteral("Restova"));
    QCOMPARE(h.notices.shown().at(0).body, QStringLiteral("LONG in 2 minutes."));
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(1.0));
}

void TestScheduler::noNoticeBelowTwoMinutesAndFailedNoticeIsLogged()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("short", 2), makeBreak("later", 10)});
    h.scheduler.init();
    // A countdown that starts at two minutes never counts from above them: no notice.
    h.tickFor(119);
    QVERIFY(h.notices.shown().isEmpty());

    // With "short" switched off a second before it falls due, "later" takes over the countdown
    // with 600 - 119 = 481 seconds left.
    h.breaks.toggleBreak("short");
    h.notices.setError(QStringLiteral("no notification service"));
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Notification failed no notification service");
    // 361 ticks bring the 481 seconds down to exactly 120, where the notice is sent and the fake
    // service refuses it.
    h.tickFor(10 * 60 - 119 - 120);
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(120.0));
    QCOMPARE(h.notices.shown().size(), 1);
    QCoreApplication::processEvents(); // the failure arrives after the call returned
    // The countdown goes on after the failure.
    h.tickFor(1);
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(119.0));
}

// The start is fixed because working hours are compared with the real time of day. The move to
// 14:00 takes seven steps of 30 minutes from 10:30, and 14:00 itself is allowed because the start
// of the hours is inclusive.
void TestScheduler::newWorkingHoursMoveTimesInside()
{
    TempStoreFile file;
    Harness h(file, utc("2026-03-04T10:00:00Z"));
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 30)});
    h.scheduler.init();
    QCOMPARE(h.timeOf("a"), utc("2026-03-04T10:30:00Z"));

    // From 14:00 on only: 10:30 steps on by 30 minutes to 14:00, and the state is saved.
    h.setHours({0, 1, 2, 3, 4, 5, 6}, "14:00", "18:00");
    QCOMPARE(h.timeOf("a"), utc("2026-03-04T14:00:00Z"));
    QCOMPARE(h.storedState().value("nextTriggerTimes").toObject().value("a").toInteger(), utc("2026-03-04T14:00:00Z"));

    // Overnight hours hold no minute: no next break at all.
    h.setHours({0, 1, 2, 3, 4, 5, 6}, "22:00", "06:00");
    QVERIFY(!h.status.nextBreak());
    QVERIFY(!h.status.remainingSeconds());
}

void TestScheduler::dueBreakStartsSessionAndOpensWindow()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    BreakDefinition b = makeBreak("tea", 10, 90);
    b.name = QStringLiteral("Tea & cake");
    b.skipAfterSeconds = 30;
    h.setBreaks({b});
    h.scheduler.init();

    // Stops one second short of the interval, to show that the break starts on the very tick that
    // reaches its time and not before.
    h.tickFor(10 * 60 - 1);
    QVERIFY(h.windows.openedWindows().isEmpty());
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: Tea & cake");
    h.tickFor(1);
    const qint64 startedAt = h.clock.nowMs();

    QCOMPARE(h.cue.plays, 1);
    QCOMPARE(h.status.activeBreak()->id, QStringLiteral("tea"));
    // Before the window has even reported itself created, the break counts as active and the
    // countdown stands at zero.
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(0.0));
    // The spawn lock covers only the opening itself and is released again by the time the tick
    // returns.
    QVERIFY(!h.scheduler.isWindowSpawnLocked());
    // All three moments derive from the start: the end 90 s later from the duration, the skip 30 s
    // later from skipAfterSeconds.
    QCOMPARE(h.scheduler.state().activeBreakSession,
             std::optional<BreakSession>(BreakSession{"tea", startedAt, startedAt + 90'000, startedAt + 30'000}));
    // The next time is set when the break starts and counts from that start, not from its end.
    QCOMPARE(h.timeOf("tea"), startedAt + 10 * minute);
    QCOMPARE(h.storedState().value("activeBreakSession").toObject().value("endsAt").toInteger(), startedAt + 90'000);

    QCOMPARE(h.windows.openedWindows().size(), 1);
    const FakeBreakWindows::OpenedWindow& window = h.windows.openedWindows().at(0);
    QCOMPARE(window.name, QStringLiteral("break_window_0"));
    // The name has to be percent-encoded: a bare & in "Tea & cake" would end the name parameter
    // and start another one. The page receives start and end as absolute times, so a window opened
    // later shows the same remaining time.
    QCOMPARE(window.pageAddress, QStringLiteral("/?window=break&id=tea&endTime=%1&startTime=%2&name=Tea%20%26%20cake"
                                                "&desc=&icon=Coffee&skip=30")
                                     .arg(startedAt + 90'000)
                                     .arg(startedAt));
    // With the default display target no position is given; the test with all monitors gets one
    // for each window.
    QCOMPARE(window.position, std::nullopt);

    // While the break runs nothing counts or fires.
    h.windows.fireCreated("break_window_0");
    const qint64 teaTime = h.timeOf("tea");
    // 60 of the break's 90 seconds pass, and neither the running break nor its next time may
    // change.
    h.tickFor(60);
    QCOMPARE(h.windows.openedWindows().size(), 1);
    QCOMPARE(h.timeOf("tea"), teaTime);
}

void TestScheduler::wakingAfterTheTriggerFiresAtOnce()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 30)});
    h.scheduler.init();
    h.tickFor(60);

    // The computer slept through the trigger time: no ticks for two hours.
    h.clock.advanceMs(2 * 60 * minute);
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    // The first tick after the gap sees a time long past and treats it as due.
    h.tickFor(1);
    QVERIFY(h.status.activeBreak());
    // The next time counts from the late start, not from the missed trigger, so the intervals
    // slept through are not made up one after another.
    QCOMPARE(h.timeOf("a"), h.clock.nowMs() + 30 * minute);
}

void TestScheduler::allMonitorsAndFirstWindowEndsTheBreak()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.settings.updateSettings({{"displayTarget", "all"}});
    // Each entry holds a monitor's name, position and size. The positions are 0, 1920 and 3840,
    // which the loop below expects as i * 1920.
    h.windows.setMonitors({{"LEFT", {0, 0}, {1920, 1080}}, {"MID", {1920, 0}, {1920, 1080}}, {"RIGHT", {3840, 0}, {1920, 1080}}});
    h.setBreaks({makeBreak("a", 1, 120), makeBreak("b", 5)});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);

    QCOMPARE(h.windows.openedWindows().size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto& window = h.windows.openedWindows().at(i);
        QCOMPARE(window.name, QStringLiteral("break_window_%1").arg(i));
        QCOMPARE(window.position, std::optional<QPoint>(QPoint(i * 1920, 0)));
    }
    // Every window has to report itself created, because the end cue is heard only for a break
    // that was seen.
    for (int i = 0; i < 3; ++i)
        h.windows.fireCreated(QStringLiteral("break_window_%1").arg(i));

    // 70 s into a 120 s break with a 60 s lock: a permitted skip on the middle monitor.
    h.clock.advanceMs(70'000);
    // One window closed after the skip moment ends the break for all monitors, though its end is
    // still 50 seconds away.
    h.windows.fireDestroyed("break_window_1");
    // One cue for the start and one for the end.
    QCOMPARE(h.cue.plays, 2);
    QVERIFY(!h.scheduler.state().activeBreakSession);
    QVERIFY(h.storedState().value("activeBreakSession").isNull());
    QVERIFY(!h.status.activeBreak());
    // The scheduler itself asks the other two windows to close; their destroyed events still come
    // later.
    QVERIFY(h.windows.closeRequests().contains("break_window_0"));
    QVERIFY(h.windows.closeRequests().contains("break_window_2"));
    // "b" fell due meanwhile? No: it waits 5 minutes; the next break is recomputed at once.
    QCOMPARE(h.nextId(), QStringLiteral("a"));

    // The siblings' own destroyed notices change nothing.
    h.windows.fireDestroyed("break_window_0");
    h.windows.fireDestroyed("break_window_2");
    QCOMPARE(h.cue.plays, 2);
}

// The session is over as soon as one window is closed, but the windows of that break may outlive
// it. Until the last one has gone a new break would collide with their names, so none may start.
void TestScheduler::nextBreakWaitsForTheLastBreaksWindows()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.breaksOnTwoMonitors();
    BreakDefinition a = makeBreak("a", 1, 10);
    // With no lock the break can be skipped at once; under the lock the same close would count as
    // a bypass and bring the break back.
    a.skipAfterSeconds = 0;
    h.setBreaks({a});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);
    h.windows.fireDestroyed("break_window_0"); // skipped at once; break_window_1 is still closing

    // The refusal has the same wording as for a running break, although only a window that is
    // still closing holds things up.
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] A break is already running; Quick Break not started.");
    h.scheduler.triggerQuickBreak({});
    // openedWindows() records every opening so far, closed windows included, so the number grows
    // by two for each break on two monitors.
    QCOMPARE(h.windows.openedWindows().size(), 2);

    h.windows.fireDestroyed("break_window_1");
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Quick Break");
    h.scheduler.triggerQuickBreak({});
    QCOMPARE(h.windows.openedWindows().size(), 4);
    // The id of a quick break is made up at its start and belongs to no stored schedule.
    QVERIFY(h.scheduler.state().activeBreakSession->breakId.startsWith("quick-break-"));
}

void TestScheduler::earlyCloseReopensWithSameTimes()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.breaksOnTwoMonitors();
    h.setBreaks({makeBreak("a", 1, 120)});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);
    // A copy taken before the windows close, to show that the reopened break keeps its start, end
    // and skip moment.
    const BreakSession session = *h.scheduler.state().activeBreakSession;
    const QString firstAddress = h.windows.openedWindows().at(0).pageAddress;

    // 10 seconds lie well under the 60-second lock, so closing a window now is a bypass and not a
    // skip.
    h.clock.advanceMs(10'000);
    QTest::ignoreMessage(QtWarningMsg,
                         "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.");
    h.windows.fireDestroyed("break_window_0");
    // Still the start cue only: a bypass is not an end.
    QCOMPARE(h.cue.plays, 1);
    QCOMPARE(h.scheduler.state().activeBreakSession, std::optional<BreakSession>(session));

    // The sibling is still closing: its label is not reused until it is gone.
    h.tickFor(1);
    QCOMPARE(h.windows.openedWindows().size(), 2);
    h.windows.fireDestroyed("break_window_1");
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    h.tickFor(1);
    QCOMPARE(h.windows.openedWindows().size(), 4);
    // Index 2 is the first window of the second opening. The address contains the end time, so an
    // equal address proves that closing the window neither shortens nor prolongs the break.
    QCOMPARE(h.windows.openedWindows().at(2).pageAddress, firstAddress);
    // Opening the same break again does not repeat its start cue.
    QCOMPARE(h.cue.plays, 1);
    QCOMPARE(h.scheduler.state().activeBreakSession, std::optional<BreakSession>(session));
}

void TestScheduler::everyOpeningIsPresentedAsTheSettingSays_data()
{
    QTest::addColumn<bool>("fullscreenBreakMode");
    QTest::addColumn<BreakWindows::Presentation>("presentation");
    QTest::newRow("on: full screen") << true << BreakWindows::Presentation::FullScreen;
    QTest::newRow("off: windowed") << false << BreakWindows::Presentation::Windowed;
}

// Covers the ways a window gets opened: a due break, a respawn, a quick break and a break restored
// after a restart. Each of them has to ask for the presentation in the setting, so a new way of
// opening belongs in this test too.
void TestScheduler::everyOpeningIsPresentedAsTheSettingSays()
{
    QFETCH(bool, fullscreenBreakMode);
    QFETCH(BreakWindows::Presentation, presentation);
    TempStoreFile file;
    // Declared outside the block because the second harness starts its clock from it after the
    // first one has been destroyed.
    qint64 killedAt = 0;
    {
        Harness first(file);
        first.allDayUtc();
        first.breaksOnTwoMonitors();
        first.settings.updateSettings({{"fullscreenBreakMode", fullscreenBreakMode}});
        first.setBreaks({makeBreak("a", 1, 120)});
        first.scheduler.init();

        // A due break, then its respawn after a window was killed under the lock.
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
        first.tickFor(60);
        first.clock.advanceMs(10'000);
        QTest::ignoreMessage(QtWarningMsg,
                             "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.");
        first.windows.fireDestroyed("break_window_0");
        first.windows.fireDestroyed("break_window_1");
        QTest::ignoreMessage(QtWarningMsg,
                             "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
        first.tickFor(1);

        // A quick break once that break has ended.
        first.clock.advanceMs(120'000);
        first.windows.fireDestroyed("break_window_0");
        first.windows.fireDestroyed("break_window_1");
        QVERIFY(!first.scheduler.state().activeBreakSession);
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Quick Break");
        first.scheduler.triggerQuickBreak({});
        // Three openings on two monitors each: the due break, its respawn and the quick break.
        QCOMPARE(first.windows.openedWindows().size(), 6);
        for (const FakeBreakWindows::OpenedWindow& window : first.windows.openedWindows())
            QCOMPARE(window.presentation, presentation);

        // A scheduled break running when the program goes away.
        first.clock.advanceMs(300'000);
        first.windows.fireDestroyed("break_window_0");
        first.windows.fireDestroyed("break_window_1");
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
        // "a" has to start again before the harness goes away, so that a running session is left
        // in the file.
        QVERIFY(first.tickUntilBreak(120) > 0);
        killedAt = first.clock.nowMs() + 5000;
    }
    // Restored at the next start.
    Harness second(file, killedAt);
    second.breaksOnTwoMonitors();
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Interrupted active break detected on startup!");
    // init() only finds the interrupted break and logs it; its windows open on the first tick.
    second.scheduler.init();
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    second.tickFor(1);
    QCOMPARE(second.windows.openedWindows().size(), 2);
    for (const FakeBreakWindows::OpenedWindow& window : second.windows.openedWindows())
        QCOMPARE(window.presentation, presentation);
}

void TestScheduler::presentationChosenDuringABreakShowsFromTheNextOpening()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 1, 120)});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);
    h.windows.fireCreated("break_window_0");

    // The running break's window stays as it opened.
    h.settings.updateSettings({{"fullscreenBreakMode", false}});
    h.tickFor(5);
    QCOMPARE(h.windows.openedWindows().size(), 1);
    QCOMPARE(h.windows.openedWindows().at(0).presentation, BreakWindows::Presentation::FullScreen);
    // No close was requested either, so the running break is not reopened just to change its look.
    QVERIFY(h.windows.closeRequests().isEmpty());

    // Its next opening, here a respawn, is windowed.
    QTest::ignoreMessage(QtWarningMsg,
                         "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.");
    h.windows.fireDestroyed("break_window_0");
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    h.tickFor(1);
    QCOMPARE(h.windows.openedWindows().size(), 2);
    QCOMPARE(h.windows.openedWindows().at(1).presentation, BreakWindows::Presentation::Windowed);
}

void TestScheduler::restartDuringBreak_data()
{
    QTest::addColumn<int>("downSeconds");
    QTest::addColumn<bool>("deleted"); // the schedule was deleted before the restart
    QTest::addColumn<bool>("reopens");
    // The break is cut off 30 seconds in, with 90 of its 120 seconds left: 10 seconds away leave
    // time to reopen it, 120 do not.
    QTest::newRow("back 10 s later") << 10 << false << true;
    QTest::newRow("back after the end") << 120 << false << false;
    QTest::newRow("schedule deleted meanwhile") << 10 << true << false;
}

void TestScheduler::restartDuringBreak()
{
    QFETCH(int, downSeconds);
    QFETCH(bool, deleted);
    QFETCH(bool, reopens);
    TempStoreFile file;
    std::optional<BreakSession> session;
    qint64 killedAt = 0;
    {
        Harness first(file);
        first.allDayUtc();
        first.setBreaks({makeBreak("a", 1, 120)});
        first.scheduler.init();
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
        first.tickFor(60);
        session = first.scheduler.state().activeBreakSession;
        // The time passes without a tick, and the harness then goes away without shutdown(), so
        // the session stays in the file as after a crash.
        first.clock.advanceMs(30'000); // killed 30 s into the break
        killedAt = first.clock.nowMs();
        // The deletion is stored while the session still names the schedule, which leaves a
        // session without a schedule for the next start.
        if (deleted)
            first.breaks.deleteBreak("a");
    }
    Harness second(file, killedAt + downSeconds * 1000LL);
    // The same sum decides which message to expect: 10 + 30 = 40 seconds is under 120, 120 + 30 =
    // 150 is past it.
    const bool endedMeanwhile = downSeconds * 1000 + 30'000 >= 120'000;
    if (endedMeanwhile)
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Active break naturally completed during downtime.");
    else
        QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Interrupted active break detected on startup!");
    second.scheduler.init();
    // A deleted schedule logs this line too: that the break cannot be opened shows only when the
    // tick looks up its schedule, and the session is then dropped.
    if (!endedMeanwhile)
        QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    second.tickFor(1);

    if (!reopens) {
        QVERIFY(second.windows.openedWindows().isEmpty());
        QVERIFY(second.storedState().value("activeBreakSession").isNull());
        return;
    }
    QCOMPARE(second.windows.openedWindows().size(), 1);
    // The original times are used, so the time spent away counts as break time and the full 120
    // seconds do not start over.
    QVERIFY(second.windows.openedWindows().at(0).pageAddress.contains(
        QStringLiteral("endTime=%1&startTime=%2").arg(session->endsAt).arg(session->startedAt)));
    QCOMPARE(second.scheduler.state().activeBreakSession, session);
    // The second harness has its own cue, so zero means that a restored break does not play the
    // start cue again.
    QCOMPARE(second.cue.plays, 0);
}

// No created event is fired, so the scheduler has to notice by itself that nothing appeared. It
// waits four ticks and gives up on the fifth.
void TestScheduler::windowsThatNeverOpenAreRetried()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 1, 120)});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);
    h.tickFor(4);
    QVERIFY(h.status.activeBreak());

    // The desktop never reported the window: given up, then opened again with the same times.
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Break windows did not open; trying again.");
    h.tickFor(1);
    // The status lets go of the break but the session stays in the state. That pair, a session
    // without a window, is what the next tick looks for when it opens the windows again.
    QVERIFY(!h.status.activeBreak());
    QVERIFY(h.windows.closeRequests().contains("break_window_0"));
    // The name break_window_0 has to be free before the next tick can use it again.
    h.windows.fireDestroyed("break_window_0");
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    h.tickFor(1);
    QCOMPARE(h.windows.openedWindows().size(), 2);
    QCOMPARE(h.windows.openedWindows().at(1).pageAddress, h.windows.openedWindows().at(0).pageAddress);
}

void TestScheduler::windowsThatCannotBeShown_data()
{
    // How each opening of the running break went: "failed" (the desktop could not make the window) or
    // "closed" (shown, then closed early).
    QTest::addColumn<QStringList>("openings");
    QTest::addColumn<bool>("endsTheBreak");
    QTest::newRow("once") << QStringList{"failed"} << false;
    // Two failures count only when they follow each other; in the row below, an opening that was
    // shown sets the count back.
    QTest::newRow("twice in a row") << QStringList{"failed", "failed"} << true;
    QTest::newRow("shown in between") << QStringList{"failed", "closed", "failed"} << false;
}

void TestScheduler::windowsThatCannotBeShown()
{
    QFETCH(QStringList, openings);
    QFETCH(bool, endsTheBreak);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 1, 120)});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);
    const BreakSession session = *h.scheduler.state().activeBreakSession;
    const QString address = h.windows.openedWindows().at(0).pageAddress;
    // Kept so that the end of the test can show that giving up does not move the schedule's next
    // time.
    const qint64 nextTime = h.timeOf("a");

    for (qsizetype i = 0; i < openings.size(); ++i) {
        // The first opening came from the due break above; each later one needs a tick that finds
        // the session without a window.
        if (i > 0) {
            QTest::ignoreMessage(QtWarningMsg,
                                 "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
            h.tickFor(1);
            QCOMPARE(h.windows.openedWindows().size(), i + 1);
            QCOMPARE(h.windows.openedWindows().at(i).pageAddress, address);
        }
        const bool last = i == openings.size() - 1;
        if (openings.at(i) == QLatin1String("closed")) {
            // The created event makes this opening a shown one, which clears the count of failures
            // before it.
            h.windows.fireCreated("break_window_0");
            QTest::ignoreMessage(QtWarningMsg,
                                 "[Scheduler] Break bypassed prematurely via window kill! It will be instantly respawned.");
            h.windows.fireDestroyed("break_window_0");
        } else if (last && endsTheBreak) {
            QTest::ignoreMessage(QtWarningMsg,
                                 "[Scheduler] Break windows could not be shown twice in a row. Ending the break: A");
            // The second failure in a row gives the break up, so that a desktop unable to show
            // windows is not asked again every second.
            h.windows.fireFailed("break_window_0");
        } else {
            QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Break window could not be shown. It will be opened again.");
            h.windows.fireFailed("break_window_0");
        }
        // Whatever happened, the scheduler is free to tick again.
        QVERIFY(!h.status.activeBreak());
    }

    if (endsTheBreak) {
        QVERIFY(!h.scheduler.state().activeBreakSession);
        QVERIFY(h.storedState().value("activeBreakSession").isNull());
        // Nothing was seen, so nothing is heard: only the start cue played.
        QCOMPARE(h.cue.plays, 1);
        QCOMPARE(h.timeOf("a"), nextTime);
        const qsizetype opened = h.windows.openedWindows().size();
        // Five ticks stay clear of the next time of "a", a minute after its start, so a window
        // opened here could only be a wrong respawn.
        h.tickFor(5);
        QCOMPARE(h.windows.openedWindows().size(), opened);
        QCOMPARE(h.nextId(), QStringLiteral("a"));
    } else {
        // One failure leaves the session as it was, times included, and the next tick opens it
        // again.
        QCOMPARE(h.scheduler.state().activeBreakSession, std::optional<BreakSession>(session));
        QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
        h.tickFor(1);
        QCOMPARE(h.windows.openedWindows().size(), openings.size() + 1);
        QVERIFY(h.status.activeBreak());
    }
}

void TestScheduler::failedWindowBesideOneThatOpened_data()
{
    QTest::addColumn<bool>("afterTheSkipMoment");
    QTest::newRow("under the skip lock: counted, and twice ends it") << false;
    QTest::newRow("after the skip moment: ended at once") << true;
}

// An opening where only one of two windows appears counts as failed. Under the skip lock the break
// gets a second try; after the skip moment it could have been skipped anyway, so it ends at once.
void TestScheduler::failedWindowBesideOneThatOpened()
{
    QFETCH(bool, afterTheSkipMoment);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.breaksOnTwoMonitors();
    BreakDefinition a = makeBreak("a", 1, 120);
    a.skipAfterSeconds = 60;
    h.setBreaks({a});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);
    if (afterTheSkipMoment)
        h.clock.advanceMs(61'000);

    // One monitor's window appears, the other's cannot be made.
    const auto openHalf = [&h] {
        h.windows.fireCreated("break_window_0");
        h.windows.fireFailed("break_window_1");
        // One failed window is enough to give up the whole opening, even while its sibling is on
        // the screen.
        QVERIFY(!h.status.activeBreak());
        // The sibling goes last, as it does after a close request, and frees the names for the
        // next opening.
        h.windows.fireDestroyed("break_window_0");
    };
    if (afterTheSkipMoment) {
        openHalf();
        QVERIFY(!h.scheduler.state().activeBreakSession);
        QCOMPARE(h.cue.plays, 1); // the start's only: the end is heard only for a break that was seen
        return;
    }
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Break window could not be shown. It will be opened again.");
    openHalf();
    // The first failure is only counted, so the session has to survive the sibling's closing as
    // well.
    QVERIFY(h.scheduler.state().activeBreakSession);
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    h.tickFor(1);
    QCOMPARE(h.windows.openedWindows().size(), 4);
    QTest::ignoreMessage(QtWarningMsg,
                         "[Scheduler] Break windows could not be shown twice in a row. Ending the break: A");
    // The window created in each half-opening does not reset the count, unlike an opening in which
    // every window was shown, so this second failure ends the break.
    openHalf();
    QVERIFY(!h.scheduler.state().activeBreakSession);
    QCOMPARE(h.cue.plays, 1);
}

void TestScheduler::pauseFreezesEveryCountdown()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 20), makeBreak("b", 60)});
    h.scheduler.init();
    h.tickFor(10 * 60);
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(600.0));
    const qint64 bBefore = h.timeOf("b");

    h.status.pauseScheduler(1800);
    QCOMPARE(h.status.pauseExpiration(), std::optional<qint64>(h.clock.nowMs() + 1'800'000));
    // One tick short of the end, each of these 1799 ticks moves the trigger times on by a second,
    // which keeps the remaining time at 600.
    h.tickFor(1799);
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(600.0));
    // The tick that reaches the end of the pause resumes and counts on at once.
    h.tickFor(1);
    QVERIFY(!h.status.isPaused());
    QVERIFY(!h.status.pauseExpiration());
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(599.0));
    // The shift is one second less than the pause, because the tick that ends it counts down and
    // no longer shifts.
    QCOMPARE(h.timeOf("b"), bBefore + 1'799'000);

    // A pause without end holds until resumed.
    h.status.pauseScheduler();
    // Without a duration there is no end to report, so only resumeScheduler() can lift this pause.
    QVERIFY(!h.status.pauseExpiration());
    h.tickFor(600);
    QVERIFY(h.status.isPaused());
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(599.0));
    h.status.resumeScheduler();
    h.tickFor(1);
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(598.0));
    QVERIFY(h.windows.openedWindows().isEmpty());
}

void TestScheduler::idleBehaviour_data()
{
    QTest::addColumn<QString>("behavior");
    QTest::newRow("postpone") << "postpone";
    QTest::newRow("pause") << "pause";
    QTest::newRow("continue") << "continue";
}

// "a" falls due while the user is idle and "b" shows what happens to the others: "postpone" moves
// only the due break, "pause" holds all of them, "continue" ignores the idleness.
void TestScheduler::idleBehaviour()
{
    QFETCH(QString, behavior);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.settings.updateSettings({{"idleBehavior", behavior}, {"idleThresholdMinutes", 1}});
    h.setBreaks({makeBreak("a", 2), makeBreak("b", 10)});
    h.scheduler.init();
    h.idleTime.setIdleTimeMs(90'000);
    // The idle status changes only when it is polled, so the test polls by hand after each change
    // of the idle time.
    h.idle.checkIdleStatus();
    QVERIFY(h.status.isIdle());
    const qint64 bBefore = h.timeOf("b");

    if (behavior == "continue") {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
        h.tickFor(120);
        QVERIFY(h.status.activeBreak());
        return;
    }
    if (behavior == "postpone") {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] User is idle. Postponing break: A");
        h.tickFor(120);
        // Postponing puts the due break one minute after the tick on which it fell due.
        QCOMPARE(h.timeOf("a"), h.clock.nowMs() + minute);
        QCOMPARE(h.timeOf("b"), bBefore); // others keep counting
    } else {
        // Idleness holds the countdowns only from the moment a break is due. Of the 149 ticks
        // below the first 119 count normally; the other 30, from 120 to 149, each log this line
        // and shift by a second.
        for (int i = 0; i < 30; ++i)
            QTest::ignoreMessage(QtInfoMsg, "[Scheduler] User is idle. Pausing Restova until return.");
        h.tickFor(149);
        QCOMPARE(h.timeOf("b"), bBefore + 30'000); // every countdown stands still
    }
    QVERIFY(!h.status.activeBreak());
    QVERIFY(h.windows.openedWindows().isEmpty());

    // The user returns: a held break fires at the next tick, a postponed one within the minute.
    h.idleTime.setIdleTimeMs(0);
    h.idle.checkIdleStatus();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    // A postponed break is at most a minute away, so 60 ticks are enough for both behaviours.
    const int waited = h.tickUntilBreak(60);
    QVERIFY(waited > 0);
    if (behavior == "pause")
        QCOMPARE(waited, 1);
}

void TestScheduler::pauseShiftIsSavedNowAndThen_data()
{
    QTest::addColumn<QString>("pause"); // "until resumed", "timed" or "idle"
    QTest::addColumn<int>("shiftedTicks");
    QTest::addColumn<int>("fileWrites"); // while it lasts, its end not counted

    // The first shifted tick writes (the last save is older than 15 s), then every fifteenth.
    QTest::newRow("resumed after 1 s") << "until resumed" << 1 << 1;
    QTest::newRow("resumed after 15 s") << "until resumed" << 15 << 1;
    QTest::newRow("resumed after 16 s") << "until resumed" << 16 << 2;
    // Writes fall on shifted ticks 1, 16, 31 and so on up to 1186, which makes 1 + 79 = 80 within
    // 1200 ticks.
    QTest::newRow("resumed after 20 min") << "until resumed" << 1200 << 80;
    // The tick that ends the pause does not shift, so 31 seconds give 30 shifted ticks, with
    // writes on the 1st and the 16th.
    QTest::newRow("timed pause of 31 s") << "timed" << 30 << 2;
    QTest::newRow("idle for 15 s with a break due") << "idle" << 15 << 1;
    // Writes on shifted ticks 1, 16, 31 and 46: the wait counts ticks that shift, in an idle hold
    // as in a pause.
    QTest::newRow("idle for 46 s with a break due") << "idle" << 46 << 4;
}

// Writing the shifted times every second would wear on the file, so they are saved at intervals.
// That is only sound if the end of the hold writes the rest, which the last checks look for.
void TestScheduler::pauseShiftIsSavedNowAndThen()
{
    QFETCH(QString, pause);
    QFETCH(int, shiftedTicks);
    QFETCH(int, fileWrites);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    if (pause == "idle")
        h.settings.updateSettings({{"idleBehavior", "pause"}, {"idleThresholdMinutes", 1}});
    h.setBreaks({makeBreak("a", 2), makeBreak("b", 10)});
    h.scheduler.init();
    if (pause == "idle") {
        h.idleTime.setIdleTimeMs(90'000);
        h.idle.checkIdleStatus();
        h.tickFor(119); // "a" falls due at the next tick
        for (int i = 0; i < shiftedTicks; ++i)
            QTest::ignoreMessage(QtInfoMsg, "[Scheduler] User is idle. Pausing Restova until return.");
    } else {
        // More than 15 seconds without a save, so that the first shifted tick is already due to
        // write.
        h.tickFor(30);
        // A duration of 0 is a pause without end. The timed one gets a second more than the
        // shifted ticks, because its last tick resumes.
        h.status.pauseScheduler(pause == "timed" ? shiftedTicks + 1 : 0);
    }
    const qint64 bBefore = h.timeOf("b");

    QCOMPARE(h.tickCountingFileChanges(shiftedTicks), fileWrites);
    QCOMPARE(h.timeOf("b"), bBefore + shiftedTicks * 1000LL); // in memory every tick shifted

    // Its end writes the whole shift.
    if (pause == "until resumed") {
        h.status.resumeScheduler();
    } else if (pause == "timed") {
        h.tickFor(1);
        QVERIFY(!h.status.isPaused());
    } else {
        h.idleTime.setIdleTimeMs(0);
        // The poll that sees the user return has to write by itself, as no tick follows before the
        // file is compared.
        h.idle.checkIdleStatus();
    }
    QCOMPARE(h.stateOnDisk(), h.scheduler.state().toJson());
    QCOMPARE(h.stateOnDisk().value("nextTriggerTimes").toObject().value("b").toInteger(),
             bBefore + shiftedTicks * 1000LL);
}

void TestScheduler::otherChangesDuringAPauseAreSavedAtOnce_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("interval edited") << "interval edited";
    QTest::newRow("break added") << "break added";
    QTest::newRow("quick break") << "quick break";
    QTest::newRow("shutdown") << "shutdown";
    QTest::newRow("scheduler stopped") << "stop";
}

// While a pause delays the writing of its shift, any other change has to write at once and take
// the waiting shift along. Comparing the whole state with the file checks both.
void TestScheduler::otherChangesDuringAPauseAreSavedAtOnce()
{
    QFETCH(QString, change);
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 20), makeBreak("b", 60)});
    h.scheduler.init();
    // Makes the last save old enough for the first paused tick to write, so that the four ticks
    // after it are the ones waiting.
    h.tickFor(30);
    h.status.pauseScheduler();
    h.tickFor(5);
    QVERIFY(h.stateOnDisk() != h.scheduler.state().toJson()); // the last four seconds of shift wait

    if (change == "interval edited") {
        h.breaks.updateBreak("b", {{"intervalMinutes", 90}});
    } else if (change == "break added") {
        h.breaks.addBreak(makeBreak("c", 5));
    } else if (change == "quick break") {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Quick Break");
        h.scheduler.triggerQuickBreak({});
    } else if (change == "shutdown") {
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Intentional shutdown requested. Clearing active break state.");
        h.scheduler.shutdown();
    } else {
        h.scheduler.stop();
    }
    QCOMPARE(h.stateOnDisk(), h.scheduler.state().toJson());
}

void TestScheduler::quickBreakPushesOverlappingBreaks()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("near", 30), makeBreak("far", 60)});
    h.scheduler.init();
    // The quick break lasts 300 seconds, so "near", due in 100, falls inside it and "far", due in
    // 1900, does not.
    h.tickFor(30 * 60 - 100); // "near" due in 100 s, "far" in 1900 s
    const qint64 now = h.clock.nowMs();
    const qint64 farBefore = h.timeOf("far");

    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Quick Break");
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Skipping scheduled break 'NEAR' because it overlaps with Quick Break.");
    h.scheduler.triggerQuickBreak({});
    // A pushed break counts its full interval from the end of the quick break: 300 seconds plus 30
    // minutes from now.
    QCOMPARE(h.timeOf("near"), now + 300'000 + 30 * minute);
    QCOMPARE(h.timeOf("far"), farBefore);
    // The id is built from the start moment; duration and lock are the defaults of 300 and 60
    // seconds.
    QCOMPARE(h.scheduler.state().activeBreakSession,
             std::optional<BreakSession>(BreakSession{QStringLiteral("quick-break-%1").arg(now), now, now + 300'000,
                                                      now + 60'000}));
    QCOMPARE(h.windows.openedWindows().size(), 1);
    QCOMPARE(h.windows.openedWindows().at(0).pageAddress,
             QStringLiteral("/?window=break&id=quick-break-%1&endTime=%2&startTime=%1&name=Quick%20Break&desc="
                            "&icon=Coffee&skip=60")
                 .arg(now)
                 .arg(now + 300'000));
    QCOMPARE(h.cue.plays, 1);
}

void TestScheduler::quickBreakIsNotRestoredAndNotStackedOnARunningBreak()
{
    TempStoreFile file;
    qint64 killedAt = 0;
    {
        Harness first(file);
        first.allDayUtc();
        first.scheduler.init();
        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering Quick Break: Stretch");
        // The given fields replace the defaults one by one; the call with an empty object further
        // down falls back on all of them.
        first.scheduler.triggerQuickBreak(
            {{"name", "Stretch"}, {"description", "Up"}, {"icon", "Move"}, {"durationSeconds", 600}, {"skipAfterSeconds", 0}});
        const BreakSession session = *first.scheduler.state().activeBreakSession;
        QCOMPARE(session.endsAt - session.startedAt, 600'000);
        // Zero seconds of lock make the skip moment the start itself, not an absent value.
        QCOMPARE(session.skipAllowedAt, session.startedAt);

        QTest::ignoreMessage(QtInfoMsg, "[Scheduler] A break is already running; Quick Break not started.");
        first.scheduler.triggerQuickBreak({});
        QCOMPARE(first.windows.openedWindows().size(), 1);
        killedAt = first.clock.nowMs() + 5000;
    }
    Harness second(file, killedAt);
    // 5 of its 600 seconds have gone, so the session looks like any interrupted break at startup.
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Interrupted active break detected on startup!");
    second.scheduler.init();
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Found activeBreakSession without a window. Respawning instantly!");
    second.tickFor(1);
    // The stored id matches no schedule, so the first tick clears the session instead of opening
    // it, as for a schedule deleted before a restart.
    QVERIFY(second.windows.openedWindows().isEmpty());
    QVERIFY(!second.scheduler.state().activeBreakSession);
    QVERIFY(second.storedState().value("activeBreakSession").isNull());
}

void TestScheduler::breakWithoutSoundPlaysNoCue()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    BreakDefinition silent = makeBreak("quiet", 1, 10);
    silent.soundEnabled = false;
    silent.skipAfterSeconds = 0;
    h.setBreaks({silent});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: QUIET");
    h.tickFor(60);
    h.clock.advanceMs(10'000);
    h.windows.fireDestroyed("break_window_0");
    QVERIFY(!h.scheduler.state().activeBreakSession);
    // Neither the start nor the regular end may sound, since both cues follow the schedule's own
    // setting.
    QCOMPARE(h.cue.plays, 0);
}

void TestScheduler::shutdownClearsTheRunningBreak()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 1)});
    h.scheduler.init();
    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Triggering break: A");
    h.tickFor(60);
    QVERIFY(h.scheduler.state().activeBreakSession);

    QTest::ignoreMessage(QtInfoMsg, "[Scheduler] Intentional shutdown requested. Clearing active break state.");
    // Unlike a harness that just goes away, an intended shutdown drops the session, so the next
    // start does not bring the break back.
    h.scheduler.shutdown();
    QVERIFY(!h.scheduler.isInitialized());
    QVERIFY(h.storedState().value("activeBreakSession").isNull());
    // Only the running break is cleared; the trigger times stay stored for the next start.
    QCOMPARE(h.storedState().value("nextTriggerTimes").toObject().value("a").toInteger(), h.timeOf("a"));
    // Shutdown waits for the write: the file holds it when it returns.
    QCOMPARE(file.readObject().value("restova_schedule_state_v1").toObject(), h.scheduler.state().toJson());
}

void TestScheduler::storedMomentsOutsideTheWindowAreAbsent()
{
    TempStoreFile file;
    Harness h(file);
    h.allDayUtc();
    const qint64 now = h.clock.nowMs();
    // Hand-edited: a running break without end, and trigger times a pause would push past 2^63.
    const QByteArray edited = QStringLiteral(R"({"nextTriggerTimes": {"eye-rest": 9223372036854775807,
        "water-break": -9223372036854775808, "walking-break": 1e300, "stretch-break": "1772445600000",
        "gone": 9223372036854775000},
        "activeBreakSession": {"breakId": "eye-rest", "startedAt": %1, "endsAt": 9223372036854775807,
                               "skipAllowedAt": 9223372036854775807}})")
                                  .arg(now - 30'000)
                                  .toLatin1();
    // Goes straight to the store, before init(), because the scheduler itself would not write such
    // values.
    h.store.writeStored("restova_schedule_state_v1", QJsonDocument::fromJson(edited).object());

    // One warning lists everything that was dropped, with the schedules in order of their ids. The
    // text "1772445600000" is refused for its type, the rest for their range.
    QTest::ignoreMessage(QtWarningMsg, "[Scheduler] Ignoring stored schedule state that is unreadable or outside "
                                       "2000-01-01 to 2200-01-01 UTC: trigger time of eye-rest, trigger time of gone, "
                                       "trigger time of stretch-break, trigger time of walking-break, trigger time "
                                       "of water-break, running break");
    // Any other warning now fails the test, above all the one for an interrupted break, which
    // would mean that the endless session was accepted.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    h.scheduler.init();

    // As at a first start: every schedule placed from now, no break running.
    QCOMPARE(h.timeOf("eye-rest"), now + 30 * minute);
    QCOMPARE(h.timeOf("water-break"), now + 45 * minute);
    QCOMPARE(h.timeOf("walking-break"), now + 120 * minute);
    QCOMPARE(h.timeOf("stretch-break"), now + 90 * minute);
    // "gone" names no schedule, so nothing replaces its dropped time.
    QVERIFY(!h.scheduler.state().nextTriggerTimes.contains("gone"));
    QVERIFY(!h.scheduler.state().activeBreakSession);

    h.status.pauseScheduler();
    h.tickFor(5);
    QVERIFY(h.windows.openedWindows().isEmpty());
    // Five paused ticks shift the time by 5000 ms, counted from the fresh placement and not from
    // the stored maximum, which had no room left to grow.
    QCOMPARE(h.timeOf("eye-rest"), now + 30 * minute + 5000);
    QVERIFY(h.storedState().value("activeBreakSession").isNull());
}

void TestScheduler::momentsHoldAtTheEndOfTime()
{
    constexpr qint64 endOfTime = std::numeric_limits<qint64>::max();
    TempStoreFile file;
    // Ten minutes are left before the largest moment, enough for the 5-minute interval of "b" but
    // not for the 30 minutes of "a".
    Harness h(file, endOfTime - 10 * minute);
    h.allDayUtc();
    h.setBreaks({makeBreak("a", 30), makeBreak("b", 5)});
    h.scheduler.init();
    // Half an hour on is past the last moment there is: held there, never wrapped into the past.
    QCOMPARE(h.timeOf("a"), endOfTime);
    QCOMPARE(h.timeOf("b"), endOfTime - 5 * minute);
    QCOMPARE(h.nextId(), QStringLiteral("b"));

    h.status.pauseScheduler();
    h.tickFor(5);
    // Each paused tick tries to add a second to a time already at the maximum; it has to stay
    // there, while "b" still has room and moves on.
    QCOMPARE(h.timeOf("a"), endOfTime);
    QCOMPARE(h.timeOf("b"), endOfTime - 5 * minute + 5000);
    // The countdown to "b" stays at its full 5 minutes, because clock and trigger time move
    // together.
    QCOMPARE(h.status.remainingSeconds(), std::optional<double>(300.0));
}

QTEST_GUILESS_MAIN(TestScheduler)
#include "tst_scheduler.moc"
