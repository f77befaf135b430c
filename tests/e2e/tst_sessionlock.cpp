// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeLogind.h"
#include "PrivateSessionBus.h"
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "TestDesktop.h"
#include "WindowTitles.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {
const QString eyeRest = QStringLiteral("eye-rest");
// Time for restova to start and find its session before the break falls due.
constexpr int dueInMs = 10'000;
// How long past its time the break is seen to stay away while the session is locked.
constexpr int lockedPastDueMs = 10'000;
const QString holding = QStringLiteral("[Scheduler] Session locked: holding break: Eye Rest");
const QString released = QStringLiteral("[Scheduler] Session unlocked: break no longer held: Eye Rest");
const QString triggering = QStringLiteral("[Scheduler] Triggering break: Eye Rest");

// A second bus of the desktop's own stands for the system bus: its address, or nothing when it did not start.
std::optional<QString> startSystemBus(TestDesktop& desktop)
{
    const QString folder = QDir(desktop.rootPath()).filePath(QStringLiteral("system-bus"));
    if (!QDir().mkpath(folder))
        return std::nullopt;
    const QString configuration = PrivateSessionBus::writeConfiguration(folder);
    if (configuration.isEmpty())
        return std::nullopt;
    QProcess* daemon = desktop.launch(QStringLiteral("dbus-daemon"),
                                      {QStringLiteral("--config-file=") + configuration, QStringLiteral("--nofork"),
                                       QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    while (!daemon->canReadLine()) {
        if (!daemon->waitForReadyRead(10'000))
            return std::nullopt;
    }
    const QString address = QString::fromUtf8(daemon->readLine()).trimmed();
    desktop.setEnvironmentVariable(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
    return address;
}
} // namespace

// While the session is locked no break window opens; the held break comes once it is unlocked.
class TestSessionLock : public QObject
{
    Q_OBJECT

private slots:
    void breakWaitsForTheUnlock();
};

void TestSessionLock::breakWaitsForTheUnlock()
{
    // Gone after the desktop, so restova never sees logind leave.
    std::optional<FakeLogind> logind;
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    const std::optional<QString> systemBus = startSystemBus(desktop);
    QVERIFY2(systemBus, "the system bus did not start");
    logind.emplace(true, false, *systemBus);
    QVERIFY(logind->isServing());

    const qint64 dueAt = TestDesktop::now() + dueInMs;
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("startMinimized"), true)
                .bringForward(eyeRest, dueAt, 10, 0)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();
    QTRY_VERIFY_WITH_TIMEOUT(logind->isFollowed(), TestDesktop::startTimeoutMs);
    QCOMPARE(logind->askedPid(), uint(restova->process().processId()));
    QVERIFY2(TestDesktop::now() < dueAt - 2000, "restova found its session too late to be locked before the break");
    logind->sessionSignal(QStringLiteral("Lock"));

    QVERIFY(restova->waitForLog(holding, int(dueAt - TestDesktop::now()) + 10'000));
    const StoreFile store(desktop.storeFilePath());
    QTRY_VERIFY_WITH_TIMEOUT(store.scheduleState().nextTriggerTimes.value(eyeRest) > dueAt, 5000);
    QTest::qWait(int(std::max<qint64>(0, dueAt + lockedPastDueMs - TestDesktop::now())));
    QVERIFY(desktop.findWindows(WindowTitles::breakWindow, false).isEmpty());
    QVERIFY(!restova->hasLogged(triggering));

    logind->sessionSignal(QStringLiteral("Unlock"));
    QVERIFY(restova->waitForLog(released, 5000));
    const qint64 unlockedAt = TestDesktop::now();
    QVERIFY2(desktop.waitForWindow(WindowTitles::breakWindow, true, 10'000),
             qPrintable(QStringLiteral("unlocked at %1, the break stored for %2")
                            .arg(unlockedAt)
                            .arg(store.scheduleState().nextTriggerTimes.value(eyeRest))));
    QVERIFY(restova->waitForLog(triggering, 5000));
    QVERIFY(restova->log().indexOf(released) < restova->log().indexOf(triggering));
    QCOMPARE(restova->log().count(holding), 1);
}

QTEST_GUILESS_MAIN(TestSessionLock)
#include "tst_sessionlock.moc"
