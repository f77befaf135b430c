// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "FakeDesktopShell.h"
#include "TempStoreFile.h"
#include "app/TrayController.h"
#include "model/SettingsStore.h"
#include "store/KeyValueStore.h"

#include <QJsonObject>
#include <QTest>

namespace {

// These must equal the strings the controller passes to the shell, since the fake finds icons and
// windows by them.
const QString trayId = QStringLiteral("restova_main");
const QString popup = QStringLiteral("tray");
const QString mainLabel = QStringLiteral("main");

// The main window's settings on a store of their own.
struct Settings
{
    // The record is written before the load, so the holder starts with the wanted value and a
    // controller built on it sees that value in start().
    explicit Settings(bool showTrayIcon)
    {
        store(showTrayIcon);
        holder.loadSettings();
    }
    // Writes to the store only. The holder keeps its old value until loadSettings() is called,
    // which updatesCarryingTheFieldDecide uses to change the setting without an update.
    void store(bool showTrayIcon)
    {
        records.writeStored(QLatin1String(SettingsStore::settingsKey),
                            QJsonObject{{QStringLiteral("showSystemTrayIcon"), showTrayIcon}});
    }

    // The order of these members matters: records needs the file and the clock, and holder needs
    // records, so each is built after what it refers to and destroyed before it.
    FakeClock clock;
    TempStoreFile file;
    KeyValueStore records{file.path(), clock};
    SettingsStore holder{records, [] { return false; }};
};

// A desktop with the main window on a 1920 x 1080 monitor.
void placeMainWindow(FakeDesktopShell& shell)
{
    // This also counts as a created window, so a test that uses this helper has two in
    // createdWindows() once the popup exists.
    shell.createWindow(mainLabel, QStringLiteral("/"), WindowOptions{});
    shell.setWindowMonitor(mainLabel, {QStringLiteral("DP-1"), QPoint(0, 0), QSize(1920, 1080)});
}

// The popup shown by a click at (500, 20).
void showPopup(FakeDesktopShell& shell)
{
    // The click only asks for the window; the popup is shown when the desktop reports it as
    // created, so both steps are needed.
    shell.clickTrayIcon(trayId, {500, 20});
    shell.fireCreated(popup);
    QVERIFY(shell.isWindowVisible(popup));
}

// The requests since the popup was asked for.
QStringList popupRequests(const FakeDesktopShell& shell)
{
    // Cuts off what came before the popup, such as the main window's creation, so tests can
    // compare whole lists and count from "create tray" as index 0.
    QStringList requests = shell.windowRequests();
    return requests.mid(requests.indexOf(QStringLiteral("create tray")));
}

} // namespace

// Drives a TrayController from both sides: settings and direct calls decide whether the icon
// exists, while clicks, created notices and focus losses decide what happens to the popup. The
// fake shell keeps a log of requests, which shows order and repeats that the final state would
// hide. The controller shares its clock with the test, so time moves only when a test moves it.
class TestTrayController : public QObject
{
    Q_OBJECT

private slots:
    void startCreatesTheIconWhenTheSettingIsOn_data();
    void startCreatesTheIconWhenTheSettingIsOn();
    void initTrayTwiceMakesOneIcon();
    void destroyThenInitMakesOneIcon();
    void anIconAlreadyThereIsTakenOver();
    void aCallWhileCreatingMakesNoSecondIcon();
    void failuresAreLoggedAndTriedAgain();
    void updatesCarryingTheFieldDecide_data();
    void updatesCarryingTheFieldDecide();
    void firstClickCreatesThePopupOnceThenPlacesIt();
    void clickOnTheShownPopupHidesIt();
    void popupHidesWhenItLosesFocus();
    void clickThatTookTheFocusLeavesThePopupHidden_data();
    void clickThatTookTheFocusLeavesThePopupHidden();
    void focusLossAfterTheClickSwallowsNoClick();
    void withoutAMonitorThePopupIsNotMoved();
};

void TestTrayController::startCreatesTheIconWhenTheSettingIsOn_data()
{
    QTest::addColumn<bool>("showTrayIcon");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestTrayController::startCreatesTheIconWhenTheSettingIsOn()
{
    QFETCH(bool, showTrayIcon);
    Settings settings(showTrayIcon);
    FakeDesktopShell shell;
    // A filled image, so the comparison below is not one between two empty images.
    QImage logo(16, 16, QImage::Format_ARGB32);
    logo.fill(Qt::darkGreen);
    shell.setApplicationIcon(logo);
    TrayController tray(shell, settings.holder, settings.clock);

    tray.start();

    // With the setting off, start() neither makes an icon nor counts as initialised.
    QCOMPARE(shell.trayIcons().keys(), showTrayIcon ? QStringList{trayId} : QStringList{});
    QCOMPARE(tray.isInitialised(), showTrayIcon);
    if (showTrayIcon) {
        QCOMPARE(shell.trayIcons().value(trayId).tooltip, QStringLiteral("Restova"));
        QCOMPARE(shell.trayIcons().value(trayId).image, logo);
    }
}

void TestTrayController::initTrayTwiceMakesOneIcon()
{
    Settings settings(true);
    FakeDesktopShell shell;
    TrayController tray(shell, settings.holder, settings.clock);

    tray.initTray();
    tray.initTray();

    // The log of creations shows that the second call asked for nothing; the presence of the icon
    // alone would not tell.
    QCOMPARE(shell.createdTrayIcons().size(), 1);
    QVERIFY(shell.hasTrayIcon(trayId));
}

void TestTrayController::destroyThenInitMakesOneIcon()
{
    Settings settings(true);
    FakeDesktopShell shell;
    TrayController tray(shell, settings.holder, settings.clock);
    tray.initTray();

    tray.destroyTray();
    QCOMPARE(shell.removedTrayIcons().size(), 1);
    QVERIFY(!shell.hasTrayIcon(trayId));
    QVERIFY(!tray.isInitialised());
    // With no icon held, a second destroy does not reach the shell, so the count of removals stays
    // at 1.
    tray.destroyTray();
    QCOMPARE(shell.removedTrayIcons().size(), 1);

    tray.initTray();
    // Counts both creations over the shell's life; only the second icon is still there.
    QCOMPARE(shell.createdTrayIcons().size(), 2);
    QVERIFY(shell.hasTrayIcon(trayId));
}

void TestTrayController::anIconAlreadyThereIsTakenOver()
{
    Settings settings(true);
    FakeDesktopShell shell;
    // Made by the test before the controller exists, so this is the one creation that the count
    // below finds.
    shell.createTrayIcon(trayId, QStringLiteral("Restova"), {}, {});
    TrayController tray(shell, settings.holder, settings.clock);

    tray.initTray();
    QCOMPARE(shell.createdTrayIcons().size(), 1);
    QVERIFY(tray.isInitialised());

    // Held as its own: removing it works as for an icon it made.
    tray.destroyTray();
    QCOMPARE(shell.removedTrayIcons().size(), 1);
    QVERIFY(!shell.hasTrayIcon(trayId));
}

void TestTrayController::aCallWhileCreatingMakesNoSecondIcon()
{
    Settings settings(true);
    FakeDesktopShell shell;
    TrayController tray(shell, settings.holder, settings.clock);
    // Runs a second initTray() in the middle of the first, when the icon is not there yet and
    // looking for it would not help. If the inner call also asked for an icon, the count would be
    // 2.
    shell.runWhileCreatingTrayIcon([&tray] { tray.initTray(); });

    tray.initTray();

    QCOMPARE(shell.createdTrayIcons().size(), 1);
    QVERIFY(tray.isInitialised());
}

void TestTrayController::failuresAreLoggedAndTriedAgain()
{
    Settings settings(true);
    FakeDesktopShell shell;
    TrayController tray(shell, settings.holder, settings.clock);

    shell.setTrayRefusesIcons(true);
    // Must be set before the call that warns; Qt Test fails the test if the expected message does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, "Failed to initialize Tray the desktop holds no icon restova_main");
    tray.initTray();
    QVERIFY(!tray.isInitialised());

    shell.setTrayRefusesIcons(false);
    tray.initTray();
    // The refused attempt is in the log too, so one refusal and one success make 2. The removals
    // further down count in the same way.
    QCOMPARE(shell.createdTrayIcons().size(), 2);
    QVERIFY(tray.isInitialised());

    shell.setTrayKeepsRemovedIcons(true);
    QTest::ignoreMessage(QtWarningMsg, "Failed to destroy tray the desktop still holds the icon restova_main");
    tray.destroyTray();
    // After a failed removal the icon still counts as held. Otherwise the next destroyTray() would
    // do nothing, as it does when there is no icon.
    QVERIFY(tray.isInitialised());

    shell.setTrayKeepsRemovedIcons(false);
    tray.destroyTray();
    QCOMPARE(shell.removedTrayIcons().size(), 2);
    QVERIFY(!shell.hasTrayIcon(trayId));
}

// The icon follows atStart until the update, while the setting already has the value of reloaded.
// In "off again still removes" the setting is already off but the icon is there, and the update
// removes it although the value does not change.
void TestTrayController::updatesCarryingTheFieldDecide_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::addColumn<bool>("reloaded");
    QTest::addColumn<QJsonObject>("update");
    QTest::addColumn<bool>("iconAfter");

    const QJsonObject off{{QStringLiteral("showSystemTrayIcon"), false}};
    const QJsonObject on{{QStringLiteral("showSystemTrayIcon"), true}};
    const QJsonObject volume{{QStringLiteral("soundVolume"), 20}};
    // `reloaded` is the setting read again behind the controller's back, so the icon and the setting disagree:
    // only an update carrying the field brings them together, whatever its value was before.
    QTest::newRow("turned off") << true << true << off << false;
    QTest::newRow("turned on") << false << false << on << true;
    QTest::newRow("off again still removes") << true << false << off << false;
    QTest::newRow("on again still creates") << false << true << on << true;
    QTest::newRow("without the field the icon stays") << true << false << volume << true;
    QTest::newRow("without the field none is made") << false << true << volume << false;
}

void TestTrayController::updatesCarryingTheFieldDecide()
{
    QFETCH(bool, atStart);
    QFETCH(bool, reloaded);
    QFETCH(QJsonObject, update);
    QFETCH(bool, iconAfter);
    Settings settings(atStart);
    FakeDesktopShell shell;
    TrayController tray(shell, settings.holder, settings.clock);
    tray.start();
    QCOMPARE(shell.hasTrayIcon(trayId), atStart);
    settings.store(reloaded);
    // Reading the setting again does not touch the icon: in the row "without the field the icon
    // stays" the setting is now off and the icon is still there at the end.
    settings.holder.loadSettings();

    settings.holder.updateSettings(update);

    QCOMPARE(shell.hasTrayIcon(trayId), iconAfter);
}

void TestTrayController::firstClickCreatesThePopupOnceThenPlacesIt()
{
    Settings settings(true);
    FakeDesktopShell shell;
    placeMainWindow(shell);
    TrayController tray(shell, settings.holder, settings.clock);
    tray.start();

    // A double click on a bottom taskbar, both clicks before the desktop reports the window.
    shell.clickTrayIcon(trayId, {1800, 1060});
    // The popup is still being made, so this click must not ask for a second window.
    shell.clickTrayIcon(trayId, {1800, 1060});
    QCOMPARE(popupRequests(shell), QStringList{QStringLiteral("create tray")});

    WindowOptions expected;
    expected.title = QStringLiteral("Restova Tray");
    expected.width = 260;
    expected.height = 380;
    // Made hidden, so it can be moved to its place before it is seen; the list of requests below
    // fixes that order.
    expected.visible = false;
    expected.decorations = false;
    expected.transparent = true;
    expected.alwaysOnTop = true;
    expected.skipTaskbar = true;
    expected.resizable = false;
    // Kept a while once hidden, so a quick second look opens at once.
    expected.releaseWhenHiddenForMs = 30'000;
    expected.center = false;
    // The last one is the popup, as placeMainWindow() created the main window first.
    QCOMPARE(shell.createdWindows().constLast(),
             (FakeDesktopShell::CreatedWindow{popup, QStringLiteral("/?window=tray"), expected}));

    shell.fireCreated(popup);
    // Centred on the click, the popup would span 1670 to 1930 and pass the edge at 1920, so x is
    // 1920 - 260 - 10 = 1650. The click is in the lower half, so the popup goes above it: 1060 -
    // 380 - 10 = 670.
    QCOMPARE(popupRequests(shell), (QStringList{QStringLiteral("create tray"), QStringLiteral("move tray 1650,670"),
                                                QStringLiteral("show tray"), QStringLiteral("focus tray")}));
    QVERIFY(shell.isWindowVisible(popup));

    // Another window's notice, or the same one again, changes nothing.
    shell.fireCreated(mainLabel);
    shell.fireCreated(popup);
    // Still create, move, show and focus: a repeated notice must not show or move the popup again.
    QCOMPARE(popupRequests(shell).size(), 4);
}

void TestTrayController::clickOnTheShownPopupHidesIt()
{
    Settings settings(true);
    FakeDesktopShell shell;
    placeMainWindow(shell);
    TrayController tray(shell, settings.holder, settings.clock);
    tray.start();
    shell.clickTrayIcon(trayId, {500, 20});
    shell.fireCreated(popup);

    shell.clickTrayIcon(trayId, {500, 20});
    QCOMPARE(popupRequests(shell).constLast(), QStringLiteral("hide tray"));
    QVERIFY(!shell.isWindowVisible(popup));

    // The window is kept: the next click shows it again, placed for the new click.
    shell.clickTrayIcon(trayId, {1800, 1060});
    // Skips the five requests so far: create, move, show, focus and hide.
    QCOMPARE(popupRequests(shell).mid(5), (QStringList{QStringLiteral("move tray 1650,670"),
                                                       QStringLiteral("show tray"), QStringLiteral("focus tray")}));
    // The main window and the one popup; showing it again made no new window.
    QCOMPARE(shell.createdWindows().size(), 2);
}

void TestTrayController::popupHidesWhenItLosesFocus()
{
    Settings settings(true);
    FakeDesktopShell shell;
    placeMainWindow(shell);
    TrayController tray(shell, settings.holder, settings.clock);
    tray.start();
    shell.clickTrayIcon(trayId, {500, 20});
    shell.fireCreated(popup);

    // Focus lost by another window must leave the popup alone.
    shell.fireFocusLost(mainLabel);
    QVERIFY(shell.isWindowVisible(popup));

    shell.fireFocusLost(popup);
    QCOMPARE(popupRequests(shell).constLast(), QStringLiteral("hide tray"));
    QVERIFY(!shell.isWindowVisible(popup));
}

// Each time is measured from the moment of hiding, not from the click before it. The column shows
// counts the show requests after that moment, so a popup that appears and hides again is noticed
// too.
void TestTrayController::clickThatTookTheFocusLeavesThePopupHidden_data()
{
    QTest::addColumn<QList<qint64>>("clicksAfterHideMs");
    QTest::addColumn<bool>("shownAfter");
    QTest::addColumn<int>("shows");

    // Taken from the controller, so the two rows at the limit follow its value: guard - 1 is
    // swallowed, guard itself is not. The rows with a click at 20 ms need the guard to be longer
    // than that.
    const qint64 guard = TrayController::clickTookFocusWithinMs;
    QTest::newRow("the click that took the focus") << QList<qint64>{0} << false << 0;
    QTest::newRow("the click a moment later") << QList<qint64>{guard - 1} << false << 0;
    QTest::newRow("a click once the moment has passed") << QList<qint64>{guard} << true << 1;
    QTest::newRow("a later click") << QList<qint64>{60000} << true << 1;
    // One focus loss swallows one click at most: the click at 20 ms is ignored and the one at 120
    // ms shows the popup.
    QTest::newRow("a double click: its second click shows it") << QList<qint64>{20, 120} << true << 1;
    // As with the double click, but the third click finds the popup shown and hides it: one show,
    // hidden at the end.
    QTest::newRow("a triple click") << QList<qint64>{20, 120, 220} << false << 1;
    // A click that seems to come before the hiding is not taken for the one that took the focus,
    // so a clock set back cannot block the icon.
    QTest::newRow("the clock went back") << QList<qint64>{-1000} << true << 1;
}

// A click on the icon while the popup is shown: the desktop takes the focus from the popup before it reports the
// click, so the popup has hidden on losing the focus when the click arrives.
void TestTrayController::clickThatTookTheFocusLeavesThePopupHidden()
{
    QFETCH(QList<qint64>, clicksAfterHideMs);
    QFETCH(bool, shownAfter);
    QFETCH(int, shows);
    Settings settings(true);
    FakeDesktopShell shell;
    placeMainWindow(shell);
    TrayController tray(shell, settings.holder, settings.clock);
    tray.start();
    showPopup(shell);

    shell.fireFocusLost(popup);
    QVERIFY(!shell.isWindowVisible(popup));
    const qint64 hiddenAt = settings.clock.nowMs();
    // Taken after the popup was first shown, so that earlier "show tray" is left out of the count.
    const qsizetype requestsAtHide = shell.windowRequests().size();
    for (qint64 after : clicksAfterHideMs) {
        // Set from the time of hiding, which also allows the negative offset; advancing step by
        // step would add the offsets up.
        settings.clock.setNowMs(hiddenAt + after);
        shell.clickTrayIcon(trayId, {500, 20});
    }

    QCOMPARE(shell.isWindowVisible(popup), shownAfter);
    // Not shown for a blink either.
    QCOMPARE(shell.windowRequests().mid(requestsAtHide).count(QStringLiteral("show tray")), shows);
}

void TestTrayController::focusLossAfterTheClickSwallowsNoClick()
{
    Settings settings(true);
    FakeDesktopShell shell;
    placeMainWindow(shell);
    TrayController tray(shell, settings.holder, settings.clock);
    tray.start();
    showPopup(shell);

    // The click came first and hid the popup; the focus loss that follows finds nothing to hide.
    shell.clickTrayIcon(trayId, {500, 20});
    // Must not start the guard time, because the popup was hidden by the click and not by this
    // loss.
    shell.fireFocusLost(popup);
    QVERIFY(!shell.isWindowVisible(popup));

    // The same 20 ms at which a click is swallowed after a real hide on focus loss; here the click
    // has to show the popup.
    settings.clock.advanceMs(20);
    shell.clickTrayIcon(trayId, {500, 20});
    QVERIFY(shell.isWindowVisible(popup));
}

// placeMainWindow() is left out, so there is no monitor to work out a position from. The popup is
// still shown and focused, only without a move request.
void TestTrayController::withoutAMonitorThePopupIsNotMoved()
{
    Settings settings(true);
    FakeDesktopShell shell;
    TrayController tray(shell, settings.holder, settings.clock);
    tray.start();

    shell.clickTrayIcon(trayId, {500, 20});
    shell.fireCreated(popup);

    QCOMPARE(popupRequests(shell),
             (QStringList{QStringLiteral("create tray"), QStringLiteral("show tray"), QStringLiteral("focus tray")}));
}

// QImage works without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestTrayController)
#include "tst_traycontroller.moc"
