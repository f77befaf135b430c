// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "TestDesktop.h"
#include "WindowTitles.h"

#include <QTest>

namespace {
const QString eyeRest = QStringLiteral("eye-rest");
const QString otherTitle = QStringLiteral("Other program in full screen");
// Time for restova to start and see the window before the break falls due.
constexpr int dueInMs = 8000;
// The scheduler's step while a break is held.
constexpr qint64 holdStepMs = 60'000;
const QString holding = QStringLiteral("[Scheduler] Do not disturb (fullscreen app): holding break: Eye Rest");
const QString over =
    QStringLiteral("[Scheduler] Do not disturb (fullscreen app) is over: break no longer held: Eye Rest");
const QString triggering = QStringLiteral("[Scheduler] Triggering break: Eye Rest");

bool setFullscreen(const TestDesktop& desktop, const QString& window, bool on)
{
    return desktop
        .run(QStringLiteral("wmctrl"),
             {QStringLiteral("-i"), QStringLiteral("-r"), window, QStringLiteral("-b"),
              (on ? QStringLiteral("add") : QStringLiteral("remove")) + QStringLiteral(",fullscreen")})
        .has_value();
}

// Another program's window, moved onto the monitor at `corner`, made full screen there and focused. Its id; nothing
// when any step failed, with the reason logged.
std::optional<QString> showFullscreenWindow(TestDesktop& desktop, QPoint corner)
{
    desktop.launch(QStringLiteral(E2E_WINDOW_PROGRAM), {otherTitle, QStringLiteral("xcb")},
                   QStringLiteral("/dev/null"));
    const std::optional<QString> window =
        desktop.waitForWindow(QLatin1Char('^') + otherTitle + QLatin1Char('$'), true, TestDesktop::startTimeoutMs);
    if (!window) {
        qWarning("the other program did not show its window");
        return std::nullopt;
    }
    // A window goes full screen on the monitor it stands on.
    if (!desktop.run(QStringLiteral("xdotool"),
                     {QStringLiteral("windowmove"), QStringLiteral("--sync"), *window,
                      QString::number(corner.x() + 100), QString::number(corner.y() + 100)}) ||
        !setFullscreen(desktop, *window, true) ||
        !desktop.run(QStringLiteral("xdotool"),
                     {QStringLiteral("windowactivate"), QStringLiteral("--sync"), *window})) {
        qWarning("the window could not be moved, made full screen and focused");
        return std::nullopt;
    }
    return window;
}

QRect geometryOf(const TestDesktop& desktop, const QString& window)
{
    return desktop.windowState(window).value_or(TestDesktop::WindowState()).geometry;
}
} // namespace

// Another program in full screen on a monitor the break would cover keeps the break back until it leaves full screen;
// one on a monitor the break leaves alone does not.
class TestFullscreenHold : public QObject
{
    Q_OBJECT

private slots:
    void heldUntilTheWindowLeavesFullScreen();
    void notHeldByAWindowOnAnotherMonitor();
};

void TestFullscreenHold::heldUntilTheWindowLeavesFullScreen()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    const QRect primary = TestDesktop::monitors().constFirst();
    const std::optional<QString> window = showFullscreenWindow(desktop, primary.topLeft());
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(geometryOf(desktop, *window), primary, 5000);
    QCOMPARE(desktop.activeWindow(), *window);

    // Started to the tray, so no window of restova's takes the focus; the break covers the primary monitor alone.
    const qint64 dueAt = TestDesktop::now() + dueInMs;
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("startMinimized"), true)
                .bringForward(eyeRest, dueAt, 10, 0)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();
    const StoreFile store(desktop.storeFilePath());

    QVERIFY(restova->waitForLog(holding, int(dueAt - TestDesktop::now()) + 10'000));
    QTRY_VERIFY_WITH_TIMEOUT(store.scheduleState().nextTriggerTimes.value(eyeRest) != dueAt, 5000);
    const qint64 heldTo = store.scheduleState().nextTriggerTimes.value(eyeRest);
    QVERIFY2(heldTo >= dueAt + holdStepMs, qPrintable(QStringLiteral("due %1, held to %2").arg(dueAt).arg(heldTo)));
    QTest::qWait(5000);
    QVERIFY(desktop.findWindows(WindowTitles::breakWindow, false).isEmpty());
    QCOMPARE(desktop.activeWindow(), *window);
    QVERIFY(!restova->hasLogged(triggering));

    QVERIFY(setFullscreen(desktop, *window, false));
    QVERIFY(restova->waitForLog(over, 5000));
    // It comes at the time it was held to.
    QVERIFY(desktop.waitForWindow(WindowTitles::breakWindow, true, int(heldTo - TestDesktop::now()) + 10'000));
    QVERIFY(restova->waitForLog(triggering, 5000));
    QVERIFY(restova->log().indexOf(over) < restova->log().indexOf(triggering));
    QCOMPARE(restova->log().count(holding), 1);
}

void TestFullscreenHold::notHeldByAWindowOnAnotherMonitor()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    const QRect middle = TestDesktop::monitors().at(1);
    const std::optional<QString> window = showFullscreenWindow(desktop, middle.topLeft());
    QVERIFY(window);
    QTRY_COMPARE_WITH_TIMEOUT(geometryOf(desktop, *window), middle, 5000);
    QCOMPARE(desktop.activeWindow(), *window);

    const qint64 dueAt = TestDesktop::now() + dueInMs;
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("startMinimized"), true)
                .bringForward(eyeRest, dueAt, 10, 0)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();

    const std::optional<QString> breakWindow =
        desktop.waitForWindow(WindowTitles::breakWindow, true, int(dueAt - TestDesktop::now()) + 10'000);
    QVERIFY(breakWindow);
    QTRY_COMPARE_WITH_TIMEOUT(geometryOf(desktop, *breakWindow), TestDesktop::monitors().constFirst(), 5000);
    QVERIFY(restova->waitForLog(triggering, 5000));
    QVERIFY(!restova->hasLogged(QStringLiteral("Do not disturb")));
}

QTEST_GUILESS_MAIN(TestFullscreenHold)
#include "tst_fullscreenhold.moc"
