// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryFile.h"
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

// The value xprop reports for one property of a window, e.g. "_NET_WM_STATE_ABOVE" for _NET_WM_STATE.
QString windowProperty(const TestDesktop& desktop, const QString& window, const QString& property)
{
    const QString report = QString::fromLatin1(
        desktop.run(QStringLiteral("xprop"), {QStringLiteral("-id"), window, property}).value_or(QByteArray()));
    const qsizetype equals = report.indexOf(QLatin1String(" = "));
    return equals < 0 ? QString() : report.mid(equals + 3).trimmed();
}

// The colour of one pixel of a screenshot, as ImageMagick names it.
QString pixelOf(const TestDesktop& desktop, const QString& screenshot, QPoint point)
{
    const QString pixel = QStringLiteral("%[hex:p{%1,%2}]").arg(point.x()).arg(point.y());
    return QString::fromLatin1(desktop
                                   .run(QStringLiteral("convert"),
                                        {screenshot, QStringLiteral("-format"), pixel, QStringLiteral("info:")})
                                   .value_or(QByteArray()))
        .trimmed();
}

// Points of each monitor well away from its middle, from the tray at the top and from each other.
QList<QPoint> pointsOutsideTheMiddle()
{
    QList<QPoint> points;
    for (const QRect& monitor : TestDesktop::monitors())
        points << monitor.bottomLeft() + QPoint(100, -80) << monitor.bottomRight() + QPoint(-100, -80);
    return points;
}

} // namespace

// A break falling due with three monitors: its windows, its cues, and what ends it.
class TestBreakWindows : public QObject
{
    Q_OBJECT

private slots:
    void coversEveryMonitorAndIsSkippedAfterTheLock();
    void closeRequestsAreRefused();
    void windowedBreaksStandFramedInTheMiddleOfEachMonitor();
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
    // The history keeps it as skipped, with the time it was on screen.
    const HistoryFile history(desktop.historyFilePath());
    QTRY_COMPARE_WITH_TIMEOUT(history.breaks().size(), 1, 5000);
    const HistoryEvent kept = history.breaks().first();
    QCOMPARE(kept.scheduleId, eyeRest);
    QCOMPARE(kept.outcome, std::optional(HistoryEvent::Outcome::Skipped));
    QCOMPARE(kept.startedAt, session.startedAt);
    QCOMPARE(kept.plannedEndAt, std::optional(session.endsAt));
    QVERIFY(kept.endedAt && *kept.endedAt >= session.skipAllowedAt && *kept.endedAt < session.endsAt);
    QVERIFY(kept.secondsShown && *kept.secondsShown >= 8 && *kept.secondsShown < 20);
    QVERIFY(!kept.quick);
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

    // Its end closes the break, which the history keeps as completed.
    waitUntil(session.endsAt);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.findWindows(breakWindow, false).isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(StoreFile(desktop.storeFilePath()).runningBreak().isNull(), 5000);
    const HistoryFile history(desktop.historyFilePath());
    QTRY_COMPARE_WITH_TIMEOUT(history.breaks().size(), 1, 5000);
    const HistoryEvent kept = history.breaks().first();
    QCOMPARE(kept.outcome, std::optional(HistoryEvent::Outcome::Completed));
    QCOMPARE(kept.startedAt, session.startedAt);
    QVERIFY(kept.endedAt && *kept.endedAt >= session.endsAt);
}

void TestBreakWindows::windowedBreaksStandFramedInTheMiddleOfEachMonitor()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // Started to the tray, so nothing of Restova but the break shows; the lock lasts the whole break.
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("displayTarget"), QStringLiteral("all"))
                .setSetting(QStringLiteral("fullscreenBreakMode"), false)
                .setSetting(QStringLiteral("startMinimized"), true)
                .bringForward(eyeRest, TestDesktop::now() + dueInMs, 14, 14)
                .applyTo(desktop));
    const QString before = QStringLiteral(E2E_OUTPUT_DIR "/windowed-before.png");
    QVERIFY(desktop.screenshot(before));
    RestovaProcess* restova = desktop.launchRestova();

    const QStringList windows = desktop.waitForWindows(breakWindow, 3, TestDesktop::startTimeoutMs);
    QCOMPARE(windows.size(), 3);
    const std::optional<BreakSession> running = StoreFile(desktop.storeFilePath()).scheduleState().activeBreakSession;
    QVERIFY(running);
    const BreakSession session = *running;

    // 800 x 560 on 1920 x 1080: 560 pixels of desktop left and right of each, 260 above and below.
    QList<QRect> centred;
    for (const QRect& monitor : TestDesktop::monitors())
        centred << QRect(monitor.topLeft() + QPoint(560, 260), QSize(800, 560));
    QTRY_COMPARE_WITH_TIMEOUT(geometriesOf(desktop, windows), centred, 5000);
    for (const QString& window : windows) {
        const QString state = windowProperty(desktop, window, QStringLiteral("_NET_WM_STATE"));
        QVERIFY2(state.contains(QLatin1String("_NET_WM_STATE_ABOVE")), qPrintable(state));
        QVERIFY2(!state.contains(QLatin1String("_NET_WM_STATE_FULLSCREEN")), qPrintable(state));
        // Framed: a title bar above the break screen.
        const QStringList frame =
            windowProperty(desktop, window, QStringLiteral("_NET_FRAME_EXTENTS")).split(QLatin1String(", "));
        QCOMPARE(frame.size(), 4);
        QVERIFY2(frame.at(2).toInt() > 0, qPrintable(frame.join(QLatin1Char(' '))));
        // Asks for neither a close nor a minimise button: the Motif hints name the functions it allows (flag 0x1)
        // and leave out "all" (0x1), minimising (0x8) and closing (0x20). Openbox shows both buttons whatever a
        // window asks; the close requests below are refused.
        const QStringList motif = windowProperty(desktop, window, QStringLiteral("_MOTIF_WM_HINTS")).split(u',');
        QCOMPARE(motif.size(), 5);
        QVERIFY2(motif.at(0).trimmed().toUInt(nullptr, 0) & 0x1, qPrintable(motif.join(u',')));
        QCOMPARE(motif.at(1).trimmed().toUInt(nullptr, 0) & (0x1 | 0x8 | 0x20), 0u);
    }

    // Around the windows the desktop shows as it did before the break.
    const QString during = QStringLiteral(E2E_OUTPUT_DIR "/windowed-break.png");
    QVERIFY(desktop.screenshot(during));
    for (const QPoint& point : pointsOutsideTheMiddle())
        QCOMPARE(pixelOf(desktop, during, point), pixelOf(desktop, before, point));

    for (const QString& window : windows) {
        QVERIFY(desktop.requestClose(window));
        QVERIFY(desktop.requestMinimize(window));
    }
    QVERIFY(desktop.click(TestDesktop::monitors().at(1).center()));
    QVERIFY(desktop.sendKeys({QStringLiteral("alt+F4")}));
    QTest::qWait(1500);
    QVERIFY2(TestDesktop::now() < session.endsAt, "the break ended before the attempts could be checked");
    QCOMPARE(sorted(desktop.findWindows(breakWindow, true)), sorted(windows));
    QCOMPARE(geometriesOf(desktop, windows), centred);
    QVERIFY(!restova->hasLogged(QStringLiteral("Break bypassed prematurely")));

    waitUntil(session.endsAt);
    QTRY_VERIFY_WITH_TIMEOUT(desktop.findWindows(breakWindow, false).isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(StoreFile(desktop.storeFilePath()).runningBreak().isNull(), 5000);
}

QTEST_GUILESS_MAIN(TestBreakWindows)
#include "tst_breakwindows.moc"
