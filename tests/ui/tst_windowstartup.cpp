// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"
#include "app/WindowRole.h"
#include "model/AppSettings.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QTest>

// Opens main, tray and break windows through ViewHarness and then plays the notices a platform
// would send: created, close requested, destroyed. The effects are read back from the harness,
// whose shell lists the window requests and whose store, audio and quit counter record the rest,
// and from the program's scheduler. Order matters: settings are stored before the window that
// loads them is opened, and opening the main window makes the services while the created notice
// starts them. Only the main view's plugin is linked in, and the test of a break window without
// its view depends on that.
Q_IMPORT_QML_PLUGIN(Restova_MainPlugin)

Q_DECLARE_METATYPE(WindowRole)

// What each window starts: only the main window runs the program's services, in their order,
// and owns the close policy; every window opens the sound on its first click and key.
class TestWindowStartup : public QObject
{
    Q_OBJECT

private slots:
    void roleComesFromThePageAddress_data();
    void roleComesFromThePageAddress();
    void trayAndBreakWindowsStartNothing_data();
    void trayAndBreakWindowsStartNothing();
    void mainWindowStartsTheServices();
    void startMinimizedKeepsTheMainWindowHidden();
    void startMinimizedShowsTheWindowWhenNoIconCanShow_data();
    void startMinimizedShowsTheWindowWhenNoIconCanShow();
    void closePolicy_data();
    void closePolicy();
    void mainWindowEditsTheServicesRecords();
    void destroyingTheMainWindowStopsTheScheduler();
    void firstClickAndFirstKeyEachUnlockTheSoundOnce();
    void windowFollowsTheStoredTheme();
    void breakWindowWithoutItsViewIsNotKept();
    void systemThemeAppliedAgainWhenTheDesktopFirstTells();
};

namespace {

// Writes the record directly, ahead of any settings object, so it has to run before the main
// window is opened. Fields left out take their defaults.
void storeSettings(ViewHarness& harness, const QJsonObject& fields)
{
    harness.store.writeStored(QLatin1String(SettingsStore::settingsKey), fields);
}

// sendEvent delivers straight to the window and returns when the event is handled. The window
// needs no focus, and the result can be checked on the next line.
void press(QWindow* window, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

// Only the press is sent, without a release, so whatever follows from it must happen on the press.
void click(QWindow* window)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

void TestWindowStartup::roleComesFromThePageAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<WindowRole>("role");
    QTest::newRow("no parameter") << "/" << WindowRole::Main;
    QTest::newRow("tray") << "/?window=tray" << WindowRole::Tray;
    QTest::newRow("break with parameters") << "/?window=break&id=a%20b&skip=" << WindowRole::Break;
    // An unknown name, like an empty or absent one, falls back to the main role.
    QTest::newRow("unknown role") << "/?window=settings" << WindowRole::Main;
    QTest::newRow("empty role") << "/?window=" << WindowRole::Main;
    // %74 is the letter t, so the value has to be decoded to "tray" before it is compared.
    QTest::newRow("encoded name") << "/?window=%74ray" << WindowRole::Tray;
}

void TestWindowStartup::roleComesFromThePageAddress()
{
    QFETCH(QString, address);
    QFETCH(WindowRole, role);
    QCOMPARE(windowRoleOf(address), role);
}

void TestWindowStartup::trayAndBreakWindowsStartNothing_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("address");
    QTest::newRow("tray") << "tray"
                          << "/?window=tray";
    QTest::newRow("break") << "break_window_0"
                           << "/?window=break&id=x&startTime=1&endTime=2";
}

void TestWindowStartup::trayAndBreakWindowsStartNothing()
{
    QFETCH(QString, label);
    QFETCH(QString, address);
    ViewHarness harness;
    // Launching at startup is off by default, so a window that ran the startup work would ask to
    // remove this entry. Without the entry, an empty request list below would prove less.
    harness.shell.setLoginItemRegistered(true);
    harness.open(label, address);
    harness.shell.fireCreated(label);

    // Null, not just idle: these windows do not even cause the services to be made.
    QVERIFY(!harness.program.scheduler());
    QVERIFY(harness.shell.loginItemRequests().isEmpty());
    // The whole list is compared, so a request to show the window would fail here too.
    QCOMPARE(harness.shell.windowRequests(), QStringList{QStringLiteral("create ") + label});
    // Both loads ran: a first start stores the default list whichever window comes first.
    QCOMPARE(harness.store.readStored(QLatin1String("restova_breaks_v1")).toArray().size(), 4);
}

void TestWindowStartup::mainWindowStartsTheServices()
{
    ViewHarness harness;
    // Left over from an earlier installation, while launchAtStartup defaults to off.
    harness.shell.setLoginItemRegistered(true);
    harness.open(QStringLiteral("main"), QStringLiteral("/"));
    // After opening, the scheduler exists but waits. The created notice below is what starts it.
    QVERIFY(!harness.program.scheduler()->isInitialized());

    // Has to be set up before the message comes. It also works as a check, since the test fails if
    // the message never arrives.
    QTest::ignoreMessage(QtInfoMsg, "[System] Autostart disabled");
    harness.shell.fireCreated(QStringLiteral("main"));

    QVERIFY(harness.program.scheduler()->isInitialized());
    QVERIFY(!harness.shell.loginItemRegistered());
    // Compares the order as well as the content: the window is created first and shown only after
    // its notice.
    QCOMPARE(harness.shell.windowRequests(), (QStringList{QStringLiteral("create main"), QStringLiteral("show main")}));
    QCOMPARE(harness.store.readStored(QLatin1String("restova_breaks_v1")).toArray().size(), 4);

    // A second notice for the same window starts nothing again.
    harness.shell.fireCreated(QStringLiteral("main"));
    // Still the two requests from before, so the window was not shown a second time.
    QCOMPARE(harness.shell.windowRequests().size(), 2);
}

void TestWindowStartup::startMinimizedKeepsTheMainWindowHidden()
{
    ViewHarness harness;
    storeSettings(harness, {{QStringLiteral("startMinimized"), true}});
    harness.open(QStringLiteral("main"), QStringLiteral("/"));
    harness.shell.fireCreated(QStringLiteral("main"));

    // Staying hidden affects only the window; the services start as usual.
    QVERIFY(harness.program.scheduler()->isInitialized());
    QVERIFY(!harness.shell.windowRequests().contains(QStringLiteral("show main")));
}

void TestWindowStartup::startMinimizedShowsTheWindowWhenNoIconCanShow_data()
{
    QTest::addColumn<bool>("trayIcon");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<QString>("logged");
    QTest::newRow("tray icon off") << false << true << "[System] Start minimized skipped: the tray icon is off";
    QTest::newRow("no tray on the desktop")
        << true << false << "[System] Start minimized skipped: the desktop shows no tray icons";
    // When both reasons apply, the missing tray on the desktop is the one logged, not the
    // switched-off icon.
    QTest::newRow("both") << false << false << "[System] Start minimized skipped: the desktop shows no tray icons";
}

void TestWindowStartup::startMinimizedShowsTheWindowWhenNoIconCanShow()
{
    QFETCH(bool, trayIcon);
    QFETCH(bool, trayAvailable);
    QFETCH(QString, logged);
    ViewHarness harness;
    // Set before the created notice, because that is when the program decides whether to show the
    // window.
    harness.shell.setTrayAvailable(trayAvailable);
    storeSettings(harness,
                  {{QStringLiteral("startMinimized"), true}, {QStringLiteral("showSystemTrayIcon"), trayIcon}});
    harness.open(QStringLiteral("main"), QStringLiteral("/"));

    QTest::ignoreMessage(QtInfoMsg, qPrintable(logged));
    harness.shell.fireCreated(QStringLiteral("main"));

    QVERIFY(harness.program.scheduler()->isInitialized());
    // Exactly one request: the fallback must not show the window twice.
    QCOMPARE(harness.shell.windowRequests().count(QStringLiteral("show main")), 1);
    // The setting stays as the user chose it: a tray may be there at the next start.
    QVERIFY(harness.services->settings().settings().startMinimized);
}

void TestWindowStartup::closePolicy_data()
{
    QTest::addColumn<bool>("trayIcon");
    QTest::addColumn<bool>("mayClose");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("quits");
    // The close is refused and turned into hiding, so the program goes on running behind its icon.
    QTest::newRow("tray icon on: hidden") << true << false << "hide main" << 0;
    // The close is allowed and the program is asked to quit once.
    QTest::newRow("tray icon off: quits") << false << true << "" << 1;
}

void TestWindowStartup::closePolicy()
{
    QFETCH(bool, trayIcon);
    QFETCH(bool, mayClose);
    QFETCH(QString, request);
    QFETCH(int, quits);
    ViewHarness harness;
    harness.open(QStringLiteral("main"), QStringLiteral("/"));
    harness.shell.fireCreated(QStringLiteral("main"));
    // Read when the user closes, not at start.
    harness.services->settings().updateSettings({{QStringLiteral("showSystemTrayIcon"), trayIcon}});

    // The return value is the answer to the platform: true lets the window close, false keeps it.
    QCOMPARE(harness.shell.fireCloseRequest(QStringLiteral("main")), mayClose);
    QCOMPARE(harness.shell.windowRequests().last() == request, !request.isEmpty());
    QCOMPARE(harness.quitCalls, quits);
    // Holds in both rows. Neither hiding nor asking to quit stops the scheduler; that happens when
    // the main window is destroyed.
    QVERIFY(harness.program.scheduler()->isInitialized());
}

void TestWindowStartup::mainWindowEditsTheServicesRecords()
{
    ViewHarness harness;
    // Differs from the default, so finding it in the services further down shows that the stored
    // record was loaded.
    storeSettings(harness, {{QStringLiteral("startMinimized"), true}});
    InterfaceWindow* window = harness.open(QStringLiteral("main"), QStringLiteral("/"));
    QQuickItem* view = ViewHarness::viewOf(window);
    QVERIFY(view);

    // What the settings page and the dashboard change is what the scheduler reads.
    QCOMPARE(view->property("settingsStore").value<SettingsStore*>(), &harness.services->settings());
    // Compares addresses, not contents. A second store with equal records would pass a comparison
    // by value, yet later edits in the view would not reach the scheduler.
    QCOMPARE(view->property("breakStore").value<BreakStore*>(), &harness.services->breaks());
    QVERIFY(harness.services->settings().settings().startMinimized);
    QCOMPARE(harness.program.scheduler(), &harness.services->scheduler());
}

void TestWindowStartup::destroyingTheMainWindowStopsTheScheduler()
{
    ViewHarness harness;
    // A second window is needed to show that the scheduler's life is tied to the main one and not
    // to whichever window goes first.
    harness.open(QStringLiteral("tray"), QStringLiteral("/?window=tray"));
    harness.open(QStringLiteral("main"), QStringLiteral("/"));
    harness.shell.fireCreated(QStringLiteral("main"));
    QVERIFY(harness.program.scheduler()->isInitialized());

    harness.shell.fireDestroyed(QStringLiteral("tray"));
    QVERIFY(harness.program.scheduler()->isInitialized());
    harness.shell.fireDestroyed(QStringLiteral("main"));
    // The scheduler object is still there after the window has gone; it is stopped, not removed.
    QVERIFY(!harness.program.scheduler()->isInitialized());
}

// The first key and the first click are counted separately. The key brings the count to 1, a
// second key leaves it there, the first click brings it to 2, and neither a further click nor a
// further key changes it.
void TestWindowStartup::firstClickAndFirstKeyEachUnlockTheSoundOnce()
{
    ViewHarness harness;
    harness.open(QStringLiteral("main"), QStringLiteral("/"));
    InterfaceWindow* popup = harness.open(QStringLiteral("tray"), QStringLiteral("/?window=tray"));

    press(popup, Qt::Key_A);
    QCOMPARE(harness.audio.opened, 1);
    press(popup, Qt::Key_B);
    QCOMPARE(harness.audio.opened, 1);
    click(popup);
    QCOMPARE(harness.audio.opened, 2);
    click(popup);
    press(popup, Qt::Key_C);
    QCOMPARE(harness.audio.opened, 2);
}

void TestWindowStartup::windowFollowsTheStoredTheme()
{
    ViewHarness harness;
    // Stored before the window is opened, because the theme is read at that moment.
    harness.store.writeStored(QLatin1String(SettingsStore::themeKey), QStringLiteral("dark"));
    InterfaceWindow* dark = harness.open(QStringLiteral("tray"), QStringLiteral("/?window=tray"));
    QVERIFY(dark->isDark());

    harness.store.writeStored(QLatin1String(SettingsStore::themeKey), QStringLiteral("system"));
    // With the stored theme set to "system", this preference decides, so the second window must
    // come out light.
    harness.shell.setPrefersDark(false);
    // Has its own label so that both windows exist side by side and the first can be checked
    // again.
    InterfaceWindow* light = harness.open(QStringLiteral("tray_2"), QStringLiteral("/?window=tray"));
    QVERIFY(!light->isDark());
    // Each window keeps what it read when it opened.
    QVERIFY(dark->isDark());
}

void TestWindowStartup::breakWindowWithoutItsViewIsNotKept()
{
    // This program links no break view, as a broken installation would not.
    ViewHarness harness;
    // Counting the top-level windows shows that the failed one was destroyed. A null result alone
    // would not rule out a window left behind.
    const qsizetype windowsBefore = QGuiApplication::allWindows().size();
    // The pattern stops after the colon, so the engine's own wording of the error does not matter.
    // The test fails if the warning is not given.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The view .*BreakScreen.qml could not be loaded: ")));
    QVERIFY(!harness.windows.create(QStringLiteral("break_window_0"),
                                    QStringLiteral("/?window=break&id=x&startTime=1&endTime=2")));
    QCOMPARE(QGuiApplication::allWindows().size(), windowsBefore);
}

void TestWindowStartup::systemThemeAppliedAgainWhenTheDesktopFirstTells()
{
    ViewHarness harness;
    // Stands for the guess in use until the desktop answers. The answer below is the opposite, so
    // a window that follows it must change.
    harness.shell.setPrefersDark(false);
    // The theme is stored anew before each opening, which gives one window with a chosen theme and
    // one that follows the system.
    harness.store.writeStored(QLatin1String(SettingsStore::themeKey), QStringLiteral("light"));
    InterfaceWindow* light = harness.open(QStringLiteral("tray"), QStringLiteral("/?window=tray"));
    harness.store.writeStored(QLatin1String(SettingsStore::themeKey), QStringLiteral("system"));
    InterfaceWindow* system = harness.open(QStringLiteral("tray_2"), QStringLiteral("/?window=tray"));
    QVERIFY(!system->isDark());

    // Plays the desktop's first answer, which is dark. Both windows are light up to here, so only
    // the one following the system may switch.
    harness.shell.answerAppearance(true);
    QVERIFY2(system->isDark(), "the guess made before the desktop told is corrected");
    QVERIFY2(!light->isDark(), "a window with a chosen theme keeps it");
}

QTEST_MAIN(TestWindowStartup)
#include "tst_windowstartup.moc"
