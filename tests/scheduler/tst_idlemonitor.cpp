// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "FakeIdleTime.h"
#include "TempStoreFile.h"
#include "model/SettingsStore.h"
#include "scheduler/IdleMonitor.h"
#include "scheduler/StatusStore.h"
#include "store/KeyValueStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

// Polls IdleMonitor by hand against a fake clock and a fake desktop idle time, and reads the
// outcome from the status store. The fake desktop can answer at once, say that it cannot tell,
// which forces the fallback to input in the main window, or hold its answer until answer() is
// called. Held answers open a gap in which settings, status or the monitor itself can change. Each
// test builds its own Parts, so nothing carries over.
class TestIdleMonitor : public QObject
{
    Q_OBJECT

private slots:
    void thresholdAgainstDesktopIdleTime_data();
    void thresholdAgainstDesktopIdleTime();
    void settingsAreReadAtEveryPoll();
    void fallbackToMainWindowInput();
    void answerIsAppliedWhenItComes();
    void lateAnswerMeetsTheSettingsOfItsArrival();
    void answerForAGoneMonitorIsDropped();

private:
    // Members are built in the order declared here, whatever the order in the constructor's list,
    // and destroyed in reverse. The file and the clock have to stay above the stores that use
    // them, and the monitor has to stay last because it refers to almost everything else.
    struct Parts
    {
        Parts() : store(file.path(), clock), settings(store, [] { return false; }), status(clock),
                  monitor(clock, settings, status, idleTime) {}
        TempStoreFile file;
        FakeClock clock;
        KeyValueStore store;
        SettingsStore settings;
        StatusStore status;
        FakeIdleTime idleTime;
        IdleMonitor monitor;
    };
};

void TestIdleMonitor::thresholdAgainstDesktopIdleTime_data()
{
    QTest::addColumn<int>("thresholdMinutes");
    QTest::addColumn<quint32>("idleMs");
    QTest::addColumn<bool>("idle");
    QTest::newRow("just under five minutes") << 5 << 299'999u << false;
    // The threshold is inclusive: 5 * 60'000 = 300'000 ms already counts as idle.
    QTest::newRow("exactly five minutes") << 5 << 300'000u << true;
    QTest::newRow("zero means input just now") << 1 << 0u << false;
    // The largest 32-bit unsigned value, close to 50 days. Read as a signed 32-bit number it would
    // be -1 and look like fresh input.
    QTest::newRow("longest answer") << 60 << 4'294'967'295u << true;
}

void TestIdleMonitor::thresholdAgainstDesktopIdleTime()
{
    QFETCH(int, thresholdMinutes);
    QFETCH(quint32, idleMs);
    QFETCH(bool, idle);
    Parts p;
    p.settings.updateSettings({{"idleThresholdMinutes", thresholdMinutes}});
    p.idleTime.setIdleTimeMs(idleMs);
    p.monitor.checkIdleStatus();
    QCOMPARE(p.status.isIdle(), idle);
    // An answer of 0 ms is still an answer, so it must not be mistaken for a desktop that cannot
    // tell.
    QVERIFY(!p.monitor.usingFallback());
}

void TestIdleMonitor::settingsAreReadAtEveryPoll()
{
    Parts p;
    // Three minutes lie under the default threshold and over the two minutes set below, so the
    // setting alone changes the result.
    p.idleTime.setIdleTimeMs(3 * 60'000);
    p.monitor.checkIdleStatus();
    QVERIFY(!p.status.isIdle());

    p.settings.updateSettings({{"idleThresholdMinutes", 2}});
    QVERIFY(!p.status.isIdle()); // only at the next poll
    p.monitor.checkIdleStatus();
    QVERIFY(p.status.isIdle());

    // Turning detection off also has to clear an idleness that an earlier poll has set.
    p.settings.updateSettings({{"idleEnabled", false}});
    p.monitor.checkIdleStatus();
    QVERIFY(!p.status.isIdle());
}

void TestIdleMonitor::fallbackToMainWindowInput()
{
    Parts p;
    QObject mainWindow;
    p.monitor.setActivitySource(&mainWindow);
    // Time without input counts from here: 1 ms short of five minutes is not idle yet, and the
    // next millisecond makes it so.
    p.monitor.init();
    p.idleTime.setIdleTimeMs(std::nullopt); // the desktop cannot tell

    p.clock.advanceMs(5 * 60'000 - 1);
    p.monitor.checkIdleStatus();
    QVERIFY(p.monitor.usingFallback());
    QVERIFY(!p.status.isIdle());
    p.clock.advanceMs(1);
    p.monitor.checkIdleStatus();
    QVERIFY(p.status.isIdle());

    // Input inside the main window clears idleness at once, without waiting for a poll.
    for (QEvent::Type input : {QEvent::MouseMove, QEvent::KeyPress, QEvent::MouseButtonPress, QEvent::Wheel}) {
        // Ten minutes bring the idleness back before each kind of input, so every event type has
        // to clear it by itself.
        p.clock.advanceMs(10 * 60'000);
        p.monitor.checkIdleStatus();
        QVERIFY(p.status.isIdle());
        QEvent event(input);
        QCoreApplication::sendEvent(&mainWindow, &event);
        QVERIFY2(!p.status.isIdle(), qPrintable(QString::number(input)));
    }

    // An answered query switches the fallback off again.
    p.idleTime.setIdleTimeMs(1000);
    p.monitor.checkIdleStatus();
    QVERIFY(!p.monitor.usingFallback());
    p.monitor.stop();
}

void TestIdleMonitor::answerIsAppliedWhenItComes()
{
    Parts p;
    p.idleTime.setAnswersHeld(true);
    p.idleTime.setIdleTimeMs(6 * 60'000);

    p.monitor.checkIdleStatus();
    QCOMPARE(p.idleTime.heldQueries(), 1);
    QVERIFY2(!p.status.isIdle(), "nothing is known before the desktop answers");

    p.idleTime.answer();
    QVERIFY(p.status.isIdle());
    QVERIFY(!p.monitor.usingFallback());
}

void TestIdleMonitor::lateAnswerMeetsTheSettingsOfItsArrival()
{
    Parts p;
    p.idleTime.setAnswersHeld(true);
    p.idleTime.setIdleTimeMs(3 * 60'000);

    // The query goes out under the default threshold, but its three minutes are judged by the two
    // minutes in force when the answer comes.
    p.monitor.checkIdleStatus();
    p.settings.updateSettings({{"idleThresholdMinutes", 2}});
    p.idleTime.answer();
    QVERIFY(p.status.isIdle());

    p.monitor.checkIdleStatus();
    p.settings.updateSettings({{"idleEnabled", false}});
    p.idleTime.setIdleTimeMs(10 * 60'000);
    // Clears the idleness left by the first half, so that only a wrongly used answer could set it
    // again.
    p.status.setIdle(false);
    p.idleTime.answer();
    QVERIFY2(!p.status.isIdle(), "an answer to a poll of an idle detection turned off since is not used");
}

void TestIdleMonitor::answerForAGoneMonitorIsDropped()
{
    Parts p;
    p.idleTime.setAnswersHeld(true);
    p.idleTime.setIdleTimeMs(10 * 60'000);
    {
        // A second monitor on the same parts, destroyed with its query still open. p.monitor is
        // not polled here, so an idle status could come only from the one that is gone.
        IdleMonitor gone(p.clock, p.settings, p.status, p.idleTime);
        gone.checkIdleStatus();
    }
    p.idleTime.answer();
    QVERIFY(!p.status.isIdle());
}

QTEST_GUILESS_MAIN(TestIdleMonitor)
#include "tst_idlemonitor.moc"
