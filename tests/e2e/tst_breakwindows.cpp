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
constexpr int dueInMs = 3000;
const QString eyeRest = QStringLiteral("eye-rest");
const QString& breakWindow = WindowTitles::breakWindow;

void waitUntil(qint64 moment)
{
    if (const qint64 left = moment - TestDesktop::now(); left > 0)
        QTest::qWait(int(left));
}

QList<QRect> geometriesOf(const TestDesktop& desktop, const QStringList& windows)
{
    QList<QRect> geometries;
    for (const QString& window : windows)
        geometries << desktop.windowState(window).value_or(TestDesktop::WindowState()).geometry;
    return geometries;
}

QStringList sorted(QStringList windows)
{
    windows.sort();
    return windows;
}

} // namespace

// A break falling due with three monitors: its windows, its cues, and what ends it.
class TestBreakWindows : public QObject
{
    Q_OBJECT

private slots:
    void coversEveryMonitorAndIsSkippedAfterTheLock();
    void closeRequestsAreRefused();
};

void TestBreakWindows::coversEveryMonitorAndIsSkippedAfterTheLock()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("displayTarget"), QStringLiteral("all"))
                .bringForward(eyeRest, TestDesktop::now() + dueInMs, 20, 8)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();

    const QStringList windows = desktop.waitForWindows(breakWindow, 3, TestDesktop::startTimeoutMs);
    QCOMPARE(geometriesOf(desktop, windows), TestDesktop::monitors());
    QVERIFY(restova->waitForLog(QStringLiteral("[Scheduler] Triggering break: Eye Rest"), 5000));
    const std::optional<BreakSession> running = StoreFile(desktop.storeFilePath()).scheduleState().activeBreakSession;
    QVERIFY(running);
    const BreakSession session = *running;
    QCOMPARE(session.breakId, eyeRest);
    QCOMPARE(session.endsAt - session.startedAt, qint64(20000));
    QCOMPARE(session.skipAllowedAt - session.startedAt, qint64(8000));

    // The left monitor's window takes the keys.
    QVERIFY2(TestDesktop::now() < session.skipAllowedAt - 2000,
             "the windows came too late to try Escape under the lock");
    QVERIFY(desktop.click(QPoint(20, 20)));
    QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
    QTest::qWait(1000);
    QCOMPARE(sorted(desktop.findWindows(breakWindow, true)), sorted(windows));
    QVERIFY2(desktop.audio().waitForSound(5000), "the start cue was not heard");

    waitUntil(session.skipAllowedAt + 500);
    desktop.audio().listenFromNow();
    QVERIFY(desktop.audio().waitForSilence(500, 5000));
    QVERIFY(desktop.screenshot(QStringLiteral(E2E_OUTPUT_DIR "/break-skippable.png")));
    QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.findWindows(breakWindow, false).isEmpty(), 5000);
    QVERIFY2(TestDesktop::now() < session.endsAt, "the windows went at the break's end, not on Escape");
    QVERIFY2(desktop.audio().waitForSound(5000), "the end cue was not heard");
    QTRY_VERIFY_WITH_TIMEOUT(StoreFile(desktop.storeFilePath()).runningBreak().isNull(), 5000);
    QVERIFY(!restova->hasLogged(QStringLiteral("Break bypassed prematurely")));
}

void TestBreakWindows::closeRequestsAreRefused()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // The lock lasts the whole break.
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("displayTarget"), QStringLiteral("all"))
                .bringForward(eyeRest, TestDesktop::now() + dueInMs, 12, 12)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();
    const QStringList windows = desktop.waitForWindows(breakWindow, 3, TestDesktop::startTimeoutMs);
    QCOMPARE(windows.size(), 3);
    const std::optional<BreakSession> running = StoreFile(desktop.storeFilePath()).scheduleState().activeBreakSession;
    QVERIFY(running);
    const BreakSession session = *running;

    for (const QString& window : windows) {
        QVERIFY(desktop.requestClose(window));
        QVERIFY(desktop.requestMinimize(window));
    }
    QVERIFY(desktop.click(TestDesktop::monitors().at(1).topLeft() + QPoint(20, 20)));
    QVERIFY(desktop.sendKeys({QStringLiteral("alt+F4")}));
    QVERIFY(desktop.sendKeys({QStringLiteral("Escape")}));
    QTest::qWait(1500);
    QVERIFY2(TestDesktop::now() < session.endsAt, "the break ended before the attempts could be checked");
    // The very same windows, all still shown: none was closed and opened again, or minimised away.
    QCOMPARE(sorted(desktop.findWindows(breakWindow, true)), sorted(windows));
    QVERIFY(!restova->hasLogged(QStringLiteral("Break bypassed prematurely")));

    // Its end closes the break.
    waitUntil(session.endsAt);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.findWindows(breakWindow, false).isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(StoreFile(desktop.storeFilePath()).runningBreak().isNull(), 5000);
}

QTEST_GUILESS_MAIN(TestBreakWindows)
#include "tst_breakwindows.moc"
