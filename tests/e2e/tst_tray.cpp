// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryFile.h"
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "TestDesktop.h"
#include "TrayPopupPlace.h"
#include "WindowTitles.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

namespace {
// Entry centres in the popup, from its layout: a header of 44 px (16 + 20 + 8), the next-break section of
// 55 px (8 + a 15 px label + 4 + a 20 px line + 8) and a divider of 9 px (4 + 1 + 4); then each group has
// 8 px of padding and entries 36 px high (8 + 20 + 8), 2 px apart.
const QPoint firstPauseEntry(130, 134); // "Pause for 30 minutes", or "Resume Schedule" while paused
const QPoint quitEntry(130, 309);       // "Quit", below three pause entries
// Long enough for a popup hidden and then shown again by one click to be seen shown.
constexpr int settleMs = 1500;

bool popupShown(const TestDesktop& desktop)
{
    return !desktop.findWindows(WindowTitles::trayPopup, true).isEmpty();
}

// How far every stored trigger time has moved since `before`.
QList<qint64> triggerTimesMovedSince(const QHash<QString, qint64>& before, const StoreFile& store)
{
    const QHash<QString, qint64> now = store.scheduleState().nextTriggerTimes;
    QList<qint64> moves;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        moves << now.value(it.key()) - it.value();
    return moves;
}

// How far every stored trigger time moved over about `ms`.
QList<qint64> triggerTimesMoveOver(const StoreFile& store, int ms)
{
    const QHash<QString, qint64> before = store.scheduleState().nextTriggerTimes;
    QTest::qWait(ms);
    return triggerTimesMovedSince(before, store);
}
} // namespace

// The tray icon and its popup, driven with the pointer.
class TestTray : public QObject
{
    Q_OBJECT

private slots:
    void popupPausesAndResumes();
    void quitDuringABreakEndsItForGood();
    void everyClickOnTheIconTogglesThePopup();

private:
    // Clicks the tray icon; the popup it opens must lie beside the click. Gives the popup's place.
    static void openPopup(TestDesktop& desktop, QRect* popup);
};

void TestTray::openPopup(TestDesktop& desktop, QRect* popup)
{
    QTRY_VERIFY_WITH_TIMEOUT(desktop.trayIcon().has_value(), TestDesktop::startTimeoutMs);
    const QPoint click = desktop.trayIcon()->center();
    QVERIFY(desktop.click(click));
    const std::optional<QString> window =
        desktop.waitForWindow(WindowTitles::trayPopup, true, TestDesktop::startTimeoutMs);
    QVERIFY2(window, "no popup");
    const QRect expected = trayPopupPlace(click);
    QTRY_COMPARE_WITH_TIMEOUT(desktop.windowState(*window).value_or(TestDesktop::WindowState()).geometry, expected,
                              5000);
    *popup = expected;
}

void TestTray::popupPausesAndResumes()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QVERIFY(StoreSeed().applyTo(desktop));
    const StoreFile store(desktop.storeFilePath());
    desktop.launchRestova();
    QVERIFY(desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs));
    QCOMPARE(triggerTimesMoveOver(store, 2500), QList<qint64>(4, 0));

    QRect popup;
    openPopup(desktop, &popup);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(desktop.screenshot(QStringLiteral(E2E_OUTPUT_DIR "/tray-popup.png")));
    const QHash<QString, qint64> beforePause = store.scheduleState().nextTriggerTimes;
    QElapsedTimer paused;
    QVERIFY(desktop.click(popup.topLeft() + firstPauseEntry));
    paused.start();
    QTRY_VERIFY_WITH_TIMEOUT(desktop.findWindows(WindowTitles::trayPopup, true).isEmpty(), 5000);
    QTest::qWait(3500);

    openPopup(desktop, &popup);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(desktop.screenshot(QStringLiteral(E2E_OUTPUT_DIR "/tray-popup-paused.png")));
    QVERIFY(desktop.click(popup.topLeft() + firstPauseEntry));
    const qint64 pausedMs = paused.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(desktop.findWindows(WindowTitles::trayPopup, true).isEmpty(), 5000);
    // A tick may still have been under way.
    QTest::qWait(1200);
    // Paused, every countdown stood still: the trigger times moved on by a second every second, give or take the
    // tick under way at either end, and the pause's end put all of it on disk.
    for (qint64 move : triggerTimesMovedSince(beforePause, store))
        QVERIFY2(move >= pausedMs - 2000 && move <= pausedMs + 2000,
                 qPrintable(QStringLiteral("moved %1 ms in %2 ms").arg(move).arg(pausedMs)));
    QCOMPARE(triggerTimesMoveOver(store, 2500), QList<qint64>(4, 0));
}

void TestTray::quitDuringABreakEndsItForGood()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // The break covers the right monitor only; the tray is on the left one.
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("displayTarget"), QStringLiteral("selected"))
                .setSetting(QStringLiteral("selectedMonitorName"), QStringLiteral("RIGHT"))
                .bringForward(QStringLiteral("eye-rest"), TestDesktop::now() + 3000, 30, 30)
                .applyTo(desktop));
    const StoreFile store(desktop.storeFilePath());
    RestovaProcess* restova = desktop.launchRestova();
    const QStringList breakWindows = desktop.waitForWindows(WindowTitles::breakWindow, 1, TestDesktop::startTimeoutMs);
    QCOMPARE(breakWindows.size(), 1);
    QCOMPARE(desktop.windowState(breakWindows.first()).value_or(TestDesktop::WindowState()).geometry,
             TestDesktop::monitors().at(2));
    // The store is written on a thread of its own, and may follow the windows by a moment.
    QTRY_VERIFY_WITH_TIMEOUT(store.scheduleState().activeBreakSession, 5000);
    const ScheduleState during = store.scheduleState();

    QRect popup;
    openPopup(desktop, &popup);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(desktop.click(popup.topLeft() + quitEntry));
    QVERIFY2(restova->waitForCleanExit(TestDesktop::startTimeoutMs), "restova did not end with exit code 0");
    QVERIFY(
        restova->hasLogged(QStringLiteral("[Scheduler] Intentional shutdown requested. Clearing active break state.")));
    QVERIFY(store.runningBreak().isNull());
    QCOMPARE(store.scheduleState().nextTriggerTimes, during.nextTriggerTimes);
    // Written before the program ended.
    const HistoryEvents kept = HistoryFile(desktop.historyFilePath()).breaks();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept.first().outcome, std::optional(HistoryEvent::Outcome::Quit));
    QCOMPARE(kept.first().startedAt, during.activeBreakSession->startedAt);
    QVERIFY(desktop.findWindows(WindowTitles::breakWindow, false).isEmpty());
}

void TestTray::everyClickOnTheIconTogglesThePopup()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QVERIFY(StoreSeed().applyTo(desktop));
    desktop.launchRestova();
    QVERIFY(desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs));
    QRect popup;
    openPopup(desktop, &popup);
    if (QTest::currentTestFailed())
        return;
    const QPoint icon = desktop.trayIcon()->center();

    struct Step
    {
        const char* what;
        int button;
        int clicks;
        bool shownAfter;
    };
    // The first click follows the one that opened the popup at once: the desktop may well report the two as a
    // double click. Beside each, what Qt reports of it on this desktop's XEmbed tray.
    const Step steps[] = {
        {"a second left click hides it", 1, 1, false},    // Trigger, or DoubleClick
        {"a right click shows it", 3, 1, true},           // Context
        {"a right click hides it", 3, 1, false},          // Context
        {"a middle click shows it", 2, 1, true},          // MiddleClick
        {"a middle click hides it", 2, 1, false},         // MiddleClick
        {"a double click leaves it hidden", 1, 2, false}, // Trigger, DoubleClick
        {"a left click shows it", 1, 1, true},            // Trigger
        {"a double click leaves it shown", 1, 2, true},   // Trigger, DoubleClick
    };
    for (const Step& step : steps) {
        QVERIFY(desktop.click(icon, step.button, step.clicks));
        QTRY_VERIFY2_WITH_TIMEOUT(popupShown(desktop) == step.shownAfter, step.what, 5000);
        // And it stays so: no show or hide is still on its way.
        QTest::qWait(settleMs);
        QVERIFY2(popupShown(desktop) == step.shownAfter, step.what);
    }
}

QTEST_GUILESS_MAIN(TestTray)
#include "tst_tray.moc"
