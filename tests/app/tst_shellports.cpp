// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktopShell.h"
#include "app/ShellBreakWindows.h"
#include "app/ShellIdleTime.h"
#include "app/ShellNotices.h"

#include <QSignalSpy>
#include <QTest>

class TestShellPorts : public QObject
{
    Q_OBJECT

private slots:
    void breakWindowsAreFullScreenOnTopAndNotClosable_data();
    void breakWindowsAreFullScreenOnTopAndNotClosable();
    void onlyTheLatestOpeningsNoticesPassAndItsWindowsClose();
    void noticesAndIdleTimeGoThroughTheShell();
};

void TestShellPorts::breakWindowsAreFullScreenOnTopAndNotClosable_data()
{
    QTest::addColumn<QList<std::optional<QPoint>>>("targets");
    QTest::newRow("the default place") << QList<std::optional<QPoint>>{std::nullopt};
    QTest::newRow("three monitors") << QList<std::optional<QPoint>>{QPoint(0, 0), QPoint(1920, 0), QPoint(3840, 0)};
}

void TestShellPorts::breakWindowsAreFullScreenOnTopAndNotClosable()
{
    QFETCH(QList<std::optional<QPoint>>, targets);
    FakeDesktopShell shell;
    shell.setMonitors({{"LEFT", {0, 0}, {1920, 1080}}});
    ShellBreakWindows windows(shell);
    QCOMPARE(windows.monitors(), shell.monitors());

    const QString address = QStringLiteral("/?window=break&id=tea");
    windows.open(targets, address);
    QCOMPARE(shell.createdWindows().size(), targets.size());
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const FakeDesktopShell::CreatedWindow& window = shell.createdWindows().at(i);
        QCOMPARE(window.label, QStringLiteral("break_window_%1").arg(i));
        QCOMPARE(window.pageAddress, address);
        QCOMPARE(window.options.title, QStringLiteral("Break Time"));
        QVERIFY(window.options.fullscreen && window.options.alwaysOnTop && !window.options.closable);
        const std::optional<QPoint>& target = targets.at(i);
        QCOMPARE(window.options.x, target ? std::optional<int>(target->x()) : std::nullopt);
        QCOMPARE(window.options.y, target ? std::optional<int>(target->y()) : std::nullopt);
    }
}

void TestShellPorts::onlyTheLatestOpeningsNoticesPassAndItsWindowsClose()
{
    FakeDesktopShell shell;
    ShellBreakWindows windows(shell);
    QSignalSpy created(&windows, &BreakWindows::windowCreated);
    QSignalSpy destroyed(&windows, &BreakWindows::windowDestroyed);
    QSignalSpy failed(&windows, &BreakWindows::windowFailed);
    QVERIFY(!windows.anyOpen());

    windows.open({QPoint(0, 0), QPoint(800, 0), QPoint(1600, 0)}, QStringLiteral("/?window=break"));
    shell.createWindow(QStringLiteral("main"), QString(), WindowOptions());
    QVERIFY(windows.anyOpen());
    shell.fireCreated("main");
    shell.fireCreated("break_window_0");
    shell.fireFailed("break_window_2");
    shell.fireDestroyed("break_window_1");
    shell.fireDestroyed("main");
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.at(0).at(0).toString(), QStringLiteral("break_window_0"));
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("break_window_2"));
    QCOMPARE(destroyed.size(), 1);
    QCOMPARE(destroyed.at(0).at(0).toString(), QStringLiteral("break_window_1"));

    windows.closeAllBut(QStringLiteral("break_window_1"));
    const QStringList closes{"close break_window_0", "close break_window_2"};
    QCOMPARE(shell.windowRequests().filter(QStringLiteral("close")), closes);
    QVERIFY(windows.anyOpen()); // break_window_0 goes only with its destroyed notice
    shell.fireDestroyed("break_window_0");
    QVERIFY(!windows.anyOpen());

    // A new opening of one window: the last one's other names are no longer its own.
    windows.open({std::nullopt}, QStringLiteral("/?window=break"));
    shell.fireDestroyed("break_window_1");
    QCOMPARE(destroyed.size(), 2);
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
    QCOMPARE(shell.notifications(), expected);
    QTRY_COMPARE(failure, QStringLiteral("no service"));

    ShellIdleTime idleTime(shell);
    shell.setIdleTimeMs(42);
    std::optional<quint32> answer;
    idleTime.query(this, [&answer](std::optional<quint32> idleMs) { answer = idleMs; });
    QCOMPARE(answer, std::optional<quint32>(42));
}

QTEST_MAIN(TestShellPorts)
#include "tst_shellports.moc"
