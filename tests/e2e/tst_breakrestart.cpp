// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "TestDesktop.h"
#include "WindowTitles.h"

#include <QDateTime>
#include <QTest>

#include <algorithm>

namespace {

// Follows one break through three runs of the program on the same desktop and store. The first run
// opens the break, the second must show it again, and the third starts after its end and must
// clear it without a window. The session read during the first run ties them together: the second
// run is compared with it, and its endsAt sets the wait before the third.
const QString& breakWindow = WindowTitles::breakWindow;

} // namespace

// A break outlives its program: killed during a break, restova brings the break back at its next start,
// unless the break's end has passed meanwhile.
class TestBreakRestart : public QObject
{
    Q_OBJECT

private slots:
    void killedDuringABreakReturnsToIt();
};

void TestBreakRestart::killedDuringABreakReturnsToIt()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // Due 3 s after seeding and 15 s long, with skipping locked for all 15 s; "all" gives one
    // window on each of the three monitors.
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("displayTarget"), QStringLiteral("all"))
                .bringForward(QStringLiteral("walking-break"), TestDesktop::now() + 3000, 15, 15)
                .applyTo(desktop));
    const StoreFile store(desktop.storeFilePath());

    RestovaProcess* first = desktop.launchRestova();
    QCOMPARE(desktop.waitForWindows(breakWindow, 3, TestDesktop::startTimeoutMs).size(), 3);
    const std::optional<BreakSession> session = store.scheduleState().activeBreakSession;
    QVERIFY(session);
    QVERIFY2(desktop.audio().waitForSound(5000), "the start cue was not heard");
    // On X11 systems this is SIGKILL, so the program gets no chance to tidy its store or end the
    // break.
    first->process().kill();
    QVERIFY(first->process().waitForFinished());
    // False counts unmapped windows too: leftovers of the killed run must be gone, or the next
    // count of three could include them.
    QTRY_VERIFY(desktop.findWindows(breakWindow, false).isEmpty());
    // Leaves the first run's cue behind, so that a sound heard later can only come from the second
    // run.
    desktop.audio().listenFromNow();
    QVERIFY(desktop.audio().waitForSilence(500, 5000));

    RestovaProcess* second = desktop.launchRestova();
    QVERIFY(second->waitForLog(QStringLiteral("[Scheduler] Interrupted active break detected on startup!"),
                               TestDesktop::startTimeoutMs));
    QCOMPARE(desktop.waitForWindows(breakWindow, 3, TestDesktop::startTimeoutMs).size(), 3);
    QVERIFY(second->waitForLog(
        QStringLiteral("[Scheduler] Found activeBreakSession without a window. Respawning instantly!"), 5000));
    // Equal sessions mean the break was resumed, not begun anew with fresh times.
    QCOMPARE(store.scheduleState().activeBreakSession, session);
    QVERIFY2(TestDesktop::now() < session->endsAt, "the break ended before its return could be seen");
    // The same break goes on: it has no second start cue.
    QVERIFY(!desktop.audio().waitForSound(2000));
    QVERIFY2(desktop.audio().isRecording(), "the recording stopped, so the silence proves nothing");
    second->process().kill();
    QVERIFY(second->process().waitForFinished());

    // Clamped at zero for an end already past: 4000 ms left waits 4000, -200 waits not at all.
    QTest::qWait(int(std::max<qint64>(0, session->endsAt - TestDesktop::now())));
    RestovaProcess* third = desktop.launchRestova();
    QVERIFY(third->waitForLog(QStringLiteral("[Scheduler] Active break naturally completed during downtime."),
                              TestDesktop::startTimeoutMs));
    QTRY_VERIFY(store.runningBreak().isNull());
    // A few ticks later there is still no break window.
    QVERIFY(desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs));
    QTest::qWait(3000);
    QVERIFY(desktop.findWindows(breakWindow, false).isEmpty());
    QVERIFY(!third->hasLogged(QStringLiteral("Respawning")));
}

// No GUI application is needed, as the test opens no window itself.
QTEST_GUILESS_MAIN(TestBreakRestart)
#include "tst_breakrestart.moc"
