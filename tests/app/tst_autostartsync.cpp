// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "FakeDesktopShell.h"
#include "TempStoreFile.h"
#include "app/AutostartSync.h"
#include "model/SettingsStore.h"
#include "store/KeyValueStore.h"

#include <QTest>

// The login item follows launchAtStartup: aligned at every start, then touched only on a change.
class TestAutostartSync : public QObject
{
    Q_OBJECT

private slots:
    void startAlignsTheLoginItem_data();
    void startAlignsTheLoginItem();
    void registersOnceWhenSwitchedOn();
    void failureIsLoggedAndNotRetried();
};

namespace {

// The settings, the fake desktop and the sync between them, built in member order. The settings
// are loaded here, but init is left to each test, which can first set what the desktop has
// registered.
struct Parts
{
    Parts() : store(file.path(), clock), settings(store, [] { return false; }), sync(settings, shell)
    {
        settings.loadSettings();
    }
    TempStoreFile file;
    FakeClock clock;
    KeyValueStore store;
    SettingsStore settings;
    FakeDesktopShell shell;
    AutostartSync sync;
};

} // namespace

// All four pairs of stored choice and actual registration. A request is expected only where the
// two differ, and then towards the stored choice.
void TestAutostartSync::startAlignsTheLoginItem_data()
{
    QTest::addColumn<bool>("launchAtStartup");
    QTest::addColumn<bool>("registered");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("log");
    QTest::newRow("left-over registration removed")
        << false << true << QStringList{"unregister"} << "[System] Autostart disabled";
    QTest::newRow("stored choice registered")
        << true << false << QStringList{"register"} << "[System] Autostart enabled";
    QTest::newRow("already in line: no call, no line") << true << true << QStringList{} << QString();
    QTest::newRow("off and not registered") << false << false << QStringList{} << QString();
}

void TestAutostartSync::startAlignsTheLoginItem()
{
    QFETCH(bool, launchAtStartup);
    QFETCH(bool, registered);
    QFETCH(QStringList, requests);
    QFETCH(QString, log);
    Parts p;
    p.settings.updateSettings({{"launchAtStartup", launchAtStartup}});
    p.shell.setLoginItemRegistered(registered);
    // A row without a log line must not announce one, since an announced message that never comes
    // fails the test.
    if (!log.isEmpty())
        QTest::ignoreMessage(QtInfoMsg, qPrintable(log));
    p.sync.init();
    p.sync.init(); // a second start-up does nothing
    QCOMPARE(p.shell.loginItemRequests(), requests);
    // In every row the registration ends up equal to the setting, whether or not a request was
    // needed.
    QCOMPARE(p.shell.loginItemRegistered(), launchAtStartup);
}

void TestAutostartSync::registersOnceWhenSwitchedOn()
{
    Parts p;
    p.sync.init();
    QTest::ignoreMessage(QtInfoMsg, "[System] Autostart enabled");
    p.settings.updateSettings({{"launchAtStartup", true}});
    // Neither another setting nor writing the same value again may cause a request, so the list
    // checked below still holds the single "register".
    p.settings.updateSettings({{"soundVolume", 70}});
    p.settings.updateSettings({{"launchAtStartup", true}, {"reducedMotion", true}});
    QCOMPARE(p.shell.loginItemRequests(), QStringList{"register"});

    QTest::ignoreMessage(QtInfoMsg, "[System] Autostart disabled");
    p.settings.updateSettings({{"launchAtStartup", false}});
    QCOMPARE(p.shell.loginItemRequests(), (QStringList{"register", "unregister"}));
}

void TestAutostartSync::failureIsLoggedAndNotRetried()
{
    Parts p;
    p.sync.init();
    // Switched on after init, so the failure hits the change made below and not the alignment at
    // start.
    p.shell.setLoginItemFailing(true);
    // The pattern ends after the fixed text, leaving the reason that follows open.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^\\[System\\] Failed to apply autostart setting \\(plugin might not be "
                                            "installed or configured\\)\\. "));
    p.settings.updateSettings({{"launchAtStartup", true}});
    // An unrelated change gives the sync an occasion to try again; the single request below shows
    // that it does not.
    p.settings.updateSettings({{"soundVolume", 70}});
    // The fake lists the request although it failed, so one entry means one attempt.
    QCOMPARE(p.shell.loginItemRequests(), QStringList{"register"});
    QVERIFY(!p.shell.loginItemRegistered());
}

QTEST_GUILESS_MAIN(TestAutostartSync)
#include "tst_autostartsync.moc"
