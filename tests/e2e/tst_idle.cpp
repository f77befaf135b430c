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
const QString eyeRest = QStringLiteral("eye-rest");
// The shortest threshold there is.
constexpr int thresholdMs = 60'000;
constexpr int idlePollMs = 5'000;
constexpr int postponeMs = 60'000;
// The returning user's last input before the postponed time: well inside the threshold, and past a few polls.
constexpr qint64 activeBeforeDueMs = 15'000;

} // namespace

// Away from the keyboard and mouse, a due break is put off by a minute; back, it comes.
class TestIdle : public QObject
{
    Q_OBJECT

private slots:
    void dueBreakWaitsForTheUserToReturn();
};

void TestIdle::dueBreakWaitsForTheUserToReturn()
{
    // Nobody touches this desktop: its idle time runs from the X server's start.
    const qint64 quietSince = TestDesktop::now();
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // Due just after restova's poll can have seen the threshold pass.
    const qint64 dueAt = quietSince + thresholdMs + 2 * idlePollMs;
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("idleThresholdMinutes"), 1)
                .setSetting(QStringLiteral("idleBehavior"), QStringLiteral("postpone"))
                .bringForward(eyeRest, dueAt, 10, 0)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();
    const StoreFile store(desktop.storeFilePath());

    QVERIFY(restova->waitForLog(QStringLiteral("[Scheduler] User is idle. Postponing break: Eye Rest"),
                                int(dueAt - TestDesktop::now()) + 10'000));
    const qint64 postponedAt = TestDesktop::now();
    QVERIFY(desktop.findWindows(WindowTitles::breakWindow, false).isEmpty());
    // The line comes just before the new time is stored.
    QTRY_VERIFY_WITH_TIMEOUT(store.scheduleState().nextTriggerTimes.value(eyeRest) != dueAt, 5000);
    const qint64 postponedTo = store.scheduleState().nextTriggerTimes.value(eyeRest);
    QVERIFY2(postponedTo >= dueAt + postponeMs && postponedTo <= postponedAt + postponeMs,
             qPrintable(QStringLiteral("due %1, postponed to %2").arg(dueAt).arg(postponedTo)));

    // Back at the computer before the new time, and still there as it nears: one input alone would be a
    // minute old again by then, idle once more. The break comes then, and is not put off again.
    QVERIFY(desktop.movePointer(QPoint(600, 500)));
    QTest::qWait(int(std::max<qint64>(0, postponedTo - activeBeforeDueMs - TestDesktop::now())));
    QVERIFY(desktop.movePointer(QPoint(700, 520)));
    QVERIFY(desktop.waitForWindow(WindowTitles::breakWindow, true, int(postponedTo - TestDesktop::now()) + 10'000));
    QVERIFY2(TestDesktop::now() >= postponedTo, "the break came before its postponed time");
    QCOMPARE(restova->log().count(QStringLiteral("Postponing break")), 1);
    QVERIFY(restova->waitForLog(QStringLiteral("[Scheduler] Triggering break: Eye Rest"), 5000));
}

QTEST_GUILESS_MAIN(TestIdle)
#include "tst_idle.moc"
