// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktopShell.h"
#include "app/ShellBreakWindows.h"
#include "app/ShellDesktopMoment.h"
#include "app/ShellIdleTime.h"
#include "app/ShellNotices.h"

#include <QSignalSpy>
#include <QTest>

// Checks the thin adapters that put the application's break window, notice, idle time and desktop
// state interfaces on top of one desktop shell. Each test builds a FakeDesktopShell and an adapter
// over it, calls the adapter, and reads what the fake recorded. For the way back, the test makes
// the fake report an event or changes its state, then looks at the adapter's signals, callbacks or
// getters. The fake is declared before its adapters, which hold on to it, so it outlives them.
class TestShellPorts : public QObject
{
    Q_OBJECT

private slots:
    void breakWindowsAreOnTopAndNotClosable_data();
    void breakWindowsAreOnTopAndNotClosable();
    void onlyTheLatestOpeningsNoticesPassAndItsWindowsClose();
    void noticesAndIdleTimeGoThroughTheShell();
    void desktopMomentIsTheShells();
};

// Crosses both presentations with two target lists. A target without a value stands for the
// default place and still asks for one window.
void TestShellPorts::breakWindowsAreOnTopAndNotClosable_data()
{
    using Presentation = BreakWindows::Presentation;
    QTest::addColumn<Presentation>("presentation");
    QTest::addColumn<QList<std::optional<QPoint>>>("targets");
    const QList<std::optional<QPoint>> defaultPlace{std::nullopt};
    const QList<std::optional<QPoint>> threeMonitors{QPoint(0, 0), QPoint(1920, 0), QPoint(3840, 0)};
    QTest::newRow("full screen, the default place") << Presentation::FullScreen << defaultPlace;
    QTest::newRow("full screen, three monitors") << Presentation::FullScreen << threeMonitors;
    QTest::newRow("windowed, the default place") << Presentation::Windowed << defaultPlace;
    QTest::newRow("windowed, three monitors") << Presentation::Windowed << threeMonitors;
}

void TestShellPorts::breakWindowsAreOnTopAndNotClosable()
{
    QFETCH(BreakWindows::Presentation, presentation);
    QFETCH(QList<std::optional<QPoint>>, targets);
    FakeDesktopShell shell;
    // One monitor is enough for the three-monitor rows too: the windows follow the targets given
    // to open(), not this list.
    shell.setMonitors({{"LEFT", {0, 0}, {1920, 1080}}});
    ShellBreakWindows windows(shell, {});
    QCOMPARE(windows.monitors(), shell.monitors());

    const QString address = QStringLiteral("/?window=break&id=tea");
    windows.open(targets, address, presentation);
    QCOMPARE(shell.createdWindows().size(), targets.size());
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const FakeDesktopShell::CreatedWindow& window = shell.createdWindows().at(i);
        // Labels number the targets from 0 in their order, so three targets give break_window_0 to
        // break_window_2. The notices are told apart by these labels.
        QCOMPARE(window.label, QStringLiteral("break_window_%1").arg(i));
        QCOMPARE(window.pageAddress, address);

        // Starts from the defaults and sets only what should differ, so the full comparison below
        // also catches an option changed by accident.
        WindowOptions expected;
        expected.title = QStringLiteral("Break Time");
        expected.alwaysOnTop = true;
        expected.closable = false;
        if (presentation == BreakWindows::Presentation::FullScreen) {
            expected.fullscreen = true;
        } else {
            // Framed, 800 x 560, in the middle of the monitor its position names.
            expected.width = 800;
            expected.height = 560;
            expected.center = true;
            expected.resizable = false;
        }
        // The position is expected in both presentations: for a centred window it picks the
        // monitor, not the corner of the window. Without a target both coordinates stay empty,
        // which is not the same as 0, 0.
        const std::optional<QPoint>& target = targets.at(i);
        expected.x = target ? std::optional<int>(target->x()) : std::nullopt;
        expected.y = target ? std::optional<int>(target->y()) : std::nullopt;
        // Checked by itself because expected leaves decorations at its default; the full
        // comparison alone would accept whatever that default is.
        QVERIFY(window.options.decorations);
        QCOMPARE(window.options.fullscreen, expected.fullscreen);
        QCOMPARE(window.options, expected);
    }
}

// Follows one opening of three windows through created, failed and destroyed notices to its end,
// then a second, smaller opening that uses break_window_0 again.
void TestShellPorts::onlyTheLatestOpeningsNoticesPassAndItsWindowsClose()
{
    FakeDesktopShell shell;
    ShellBreakWindows windows(shell, {});
    QSignalSpy created(&windows, &BreakWindows::windowCreated);
    QSignalSpy destroyed(&windows, &BreakWindows::windowDestroyed);
    QSignalSpy failed(&windows, &BreakWindows::windowFailed);
    QVERIFY(!windows.anyOpen());

    windows.open({QPoint(0, 0), QPoint(800, 0), QPoint(1600, 0)}, QStringLiteral("/?window=break"),
                 BreakWindows::Presentation::FullScreen);
    // A window of the same shell that is not a break window. Its created and destroyed notices
    // below must not reach the spies.
    shell.createWindow(QStringLiteral("main"), QString(), WindowOptions());
    // Already true before the first created notice: a window counts from the moment it is asked
    // for.
    QVERIFY(windows.anyOpen());
    shell.fireCreated("main");
    shell.fireCreated("break_window_0");
    shell.fireFailed("break_window_2");
    shell.fireDestroyed("break_window_1");
    shell.fireDestroyed("main");
    // Five notices were fired; the two for main are dropped, which leaves one for each spy.
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.at(0).at(0).toString(), QStringLiteral("break_window_0"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("break_window_2"));
    QCOMPARE(destroyed.size(), 1);
    QCOMPARE(destroyed.at(0).at(0).toString(), QStringLiteral("break_window_1"));

    // The spared window is already gone, so requests go to the other two, including
    // break_window_2, whose creation failed.
    windows.closeAllBut(QStringLiteral("break_window_1"));
    const QStringList closes{"close break_window_0", "close break_window_2"};
    QCOMPARE(shell.windowRequests().filter(QStringLiteral("close")), closes);
    QVERIFY(windows.anyOpen()); // break_window_0 goes only with its destroyed notice
    shell.fireDestroyed("break_window_0");
    // break_window_2 never gets a destroyed notice here, yet after its failure it does not keep
    // anyOpen() true.
    QVERIFY(!windows.anyOpen());

    // A new opening of one window: the last one's other names are no longer its own.
    windows.open({std::nullopt}, QStringLiteral("/?window=break"), BreakWindows::Presentation::Windowed);
    shell.fireDestroyed("break_window_1");
    // Still the two from the first opening, break_window_1 and then break_window_0; the late
    // notice adds none.
    QCOMPARE(destroyed.size(), 2);
    // No window is spared this time, so the only one of the new opening is asked to close.
    windows.closeAllBut(QString());
    QCOMPARE(shell.windowRequests().filter(QStringLiteral("close")).last(), QStringLiteral("close break_window_0"));
}

void TestShellPorts::noticesAndIdleTimeGoThroughTheShell()
{
    FakeDesktopShell shell;
    ShellNotices notices(shell);
    shell.setNotificationError(QStringLiteral("no service"));
    QString failure;
    notices.show(QStringLiteral("Restova"), QStringLiteral("Body"),
                 [&failure](const QString& error) { failure = error; });
    const QList<FakeDesktopShell::Notification> expected{{"Restova", "Body"}};
    // The notice is handed to the shell even though it will fail; the error comes back separately
    // through the callback.
    QCOMPARE(shell.notifications(), expected);
    // Waits with the event loop running, as the error need not arrive before show() returns.
    QTRY_COMPARE(failure, QStringLiteral("no service"));

    // Actions go to the desktop with the notice, and a pressed one comes back.
    shell.setNotificationError(QString());
    const NoticeActions actions{{QStringLiteral("postpone"), QStringLiteral("Postpone 5 minutes")}};
    QString pressed;
    // The failure callback is left empty here, so a caller that does not care about errors can
    // pass none.
    notices.show(QStringLiteral("Restova"), QStringLiteral("Soon"), {}, actions,
                 [&pressed](const QString& key) { pressed = key; });
    QCOMPARE(shell.notifications().last().actions, actions);
    // A key that was not offered with the notice is refused.
    QVERIFY(!shell.pressNotificationAction(QStringLiteral("start-now")));
    QVERIFY(shell.pressNotificationAction(QStringLiteral("postpone")));
    QCOMPARE(pressed, QStringLiteral("postpone"));

    ShellIdleTime idleTime(shell);
    shell.setIdleTimeMs(42);
    // Starts without a value, so 42 below also proves that the callback ran. It is compared
    // without a wait: the answer comes during query().
    std::optional<quint32> answer;
    idleTime.query(this, [&answer](std::optional<quint32> idleMs) { answer = idleMs; });
    QCOMPARE(answer, std::optional<quint32>(42));
}

void TestShellPorts::desktopMomentIsTheShells()
{
    FakeDesktopShell shell;
    ShellDesktopMoment moment(shell);
    QSignalSpy locks(&moment, &DesktopMoment::sessionLockChanged);
    QSignalSpy sleeps(&moment, &DesktopMoment::sleepChanged);

    moment.watchSession();
    QVERIFY(shell.isWatchingSession());
    shell.setSessionLocked(true);
    QVERIFY(moment.isSessionLocked());
    shell.setAsleep(true);
    // One change of each kind gives one signal of each kind; the lock change does not show up as
    // sleep, nor the other way round.
    QCOMPARE(locks.size(), 1);
    QCOMPARE(sleeps.size(), 1);
    QCOMPARE(sleeps.first().first().toBool(), true);

    shell.setFullscreenWindow(QRect(0, 0, 1920, 1080));
    shell.setCallRunning(true);
    // Nothing of do not disturb is seen until it is watched.
    QVERIFY(!moment.fullscreenWindow());
    QVERIFY(!moment.isCallRunning());
    // Watching makes the state that was set earlier visible at once, without a new change on the
    // desktop.
    moment.watchDoNotDisturb(true);
    QCOMPARE(moment.fullscreenWindow(), std::optional<QRect>(QRect(0, 0, 1920, 1080)));
    QVERIFY(moment.isCallRunning());
    moment.watchDoNotDisturb(false);
    QVERIFY(!shell.isWatchingDoNotDisturb());
}

QTEST_MAIN(TestShellPorts)
#include "tst_shellports.moc"
