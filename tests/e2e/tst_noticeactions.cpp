// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "TestDesktop.h"
#include "WindowTitles.h"

#include <QTest>

namespace {
using Notification = NotificationListener::Notification;
const QString eyeRest = QStringLiteral("eye-rest");
// Five minutes, as the button's label says.
constexpr qint64 postponeMs = 300'000;
// Keys and labels alternate in one flat list, the form in which the notification protocol carries
// actions. The tests compare the whole list, so order and wording count, and invoke an action by
// its key.
const QStringList noticeActions{QStringLiteral("postpone"), QStringLiteral("Postpone 5 minutes"),
                                QStringLiteral("start-now"), QStringLiteral("Start now")};
// A few seconds before the notice is due.
constexpr qint64 dueInMs = 125'000;
// Someone reads the notice before pressing one of its buttons; restova takes Notify's answer in that time.
constexpr int readingMs = 500;

// Restova started to the tray, with the break due at `dueAt`; nothing when the store could not be written.
RestovaProcess* launchBefore(TestDesktop& desktop, qint64 dueAt)
{
    // The store is written before the launch, so restova finds the early due time when it first
    // reads its schedule.
    if (!StoreSeed()
             .setSetting(QStringLiteral("startMinimized"), true)
             .bringForward(eyeRest, dueAt, 60, 60)
             .applyTo(desktop))
        return nullptr;
    return desktop.launchRestova();
}
} // namespace

// The two-minute notice's actions, picked on the desktop's notification daemon.
class TestNoticeActions : public QObject
{
    Q_OBJECT

private slots:
    void postponeMovesTheBreakFiveMinutes();
    void startNowOpensTheBreak();
};

void TestNoticeActions::postponeMovesTheBreakFiveMinutes()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // A notice two minutes ahead falls about 5 seconds from here (125 s - 120 s), which leaves
    // that long for the store to be written and restova to start.
    const qint64 dueAt = TestDesktop::now() + dueInMs;
    RestovaProcess* restova = launchBefore(desktop, dueAt);
    QVERIFY(restova);
    const StoreFile store(desktop.storeFilePath());

    QTRY_COMPARE_WITH_TIMEOUT(desktop.notifications().received().size(), 1, 20000);
    const Notification notice = desktop.notifications().received().constFirst();
    QCOMPARE(notice.body, QStringLiteral("Eye Rest in 2 minutes."));
    QCOMPARE(notice.actions, noticeActions);
    // Still the seeded time, so the move seen below comes from the button and not from the notice
    // being shown.
    QCOMPARE(store.scheduleState().nextTriggerTimes.value(eyeRest), dueAt);
    QTest::qWait(readingMs);

    QVERIFY(desktop.notifications().invokeAction(notice.id, QStringLiteral("postpone")));
    QVERIFY(restova->waitForLog(QStringLiteral("[Scheduler] Postponed from the notice: Eye Rest"), 5000));
    // The log line and the stored time need not appear together, so wait for a change first and
    // then check its exact value.
    QTRY_VERIFY_WITH_TIMEOUT(store.scheduleState().nextTriggerTimes.value(eyeRest) != dueAt, 5000);
    // The five minutes count from the due time, not from the press. With the break due at
    // 1,000,000 the new time is 1,300,000; counted from a press some two minutes earlier it would
    // be about 1,180,000.
    QCOMPARE(store.scheduleState().nextTriggerTimes.value(eyeRest), dueAt + postponeMs);
    QVERIFY(!restova->hasLogged(QStringLiteral("Postpone refused")));
}

void TestNoticeActions::startNowOpensTheBreak()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    const qint64 dueAt = TestDesktop::now() + dueInMs;
    RestovaProcess* restova = launchBefore(desktop, dueAt);
    QVERIFY(restova);

    QTRY_COMPARE_WITH_TIMEOUT(desktop.notifications().received().size(), 1, 20000);
    const Notification notice = desktop.notifications().received().constFirst();
    QCOMPARE(notice.actions, noticeActions);
    QTest::qWait(readingMs);

    QVERIFY(desktop.notifications().invokeAction(notice.id, QStringLiteral("start-now")));
    QVERIFY(restova->waitForLog(QStringLiteral("[Scheduler] Starting from the notice: Eye Rest"), 5000));
    QVERIFY(desktop.waitForWindow(WindowTitles::breakWindow, true, 10'000));
    QVERIFY(restova->waitForLog(QStringLiteral("[Scheduler] Triggering break: Eye Rest"), 5000));
    // The limit lies 65 seconds after `dueAt` was worked out (125 s - 60 s). The waits above add
    // up to 40.5 seconds at most, so a slow but passing run stays below it, while a break at its
    // own time would miss it by a minute.
    QVERIFY2(TestDesktop::now() < dueAt - 60'000, "the break came too late to be told from its own time");
}

QTEST_GUILESS_MAIN(TestNoticeActions)
#include "tst_noticeactions.moc"
