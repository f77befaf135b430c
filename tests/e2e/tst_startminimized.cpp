// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreSeed.h"
#include "TestDesktop.h"
#include "TrayPopupPlace.h"
#include "WindowTitles.h"

#include <QFile>
#include <QTest>

namespace {

// The files the process has mapped, read from /proc.
QString mappedFiles(const QProcess& process)
{
    // A process that is not running has the id 0, for which there is no such file, so the result
    // is then empty. An empty list would pass every "not loaded" check, so a caller must also look
    // for something that has to be there.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(process.processId()));
    return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
}

} // namespace

// Lets the enum travel through a QVariant, which the test data's column and QFETCH need.
Q_DECLARE_METATYPE(TestDesktop::Tray)

// Restova started to the tray: only the icon shows, and the interface (with Qt Quick) is loaded only when a
// window is first needed.
class TestStartMinimized : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in this order, and the first tests share one restova. The check that
    // no interface is loaded has to come before the popup test, which loads it for the rest of the
    // process's life.
    void initTestCase();
    void onlyTheTrayIconShows();
    void noInterfaceIsLoaded();
    void trayPopupOpensBesideTheIcon();
    void secondStartShowsTheMainWindow();
    void windowShowsWhereNoIconCouldBringItBack_data();
    void windowShowsWhereNoIconCouldBringItBack();

private:
    TestDesktop m_desktop;
    RestovaProcess* m_restova = nullptr;
};

void TestStartMinimized::initTestCase()
{
    // A failure in here makes Qt Test skip the tests, so they run only once `m_restova` is set.
    QVERIFY2(m_desktop.start(), qPrintable(m_desktop.errorString()));
    QVERIFY(StoreSeed().setSetting(QStringLiteral("startMinimized"), true).applyTo(m_desktop));
    m_restova = m_desktop.launchRestova();
}

void TestStartMinimized::onlyTheTrayIconShows()
{
    // The icon shows that restova is up. Without this wait, a missing main window could just mean
    // that it had not started yet.
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.trayIcon().has_value(), TestDesktop::startTimeoutMs);
    // Time enough for a main window to show, were it to.
    QTest::qWait(1000);
    QVERIFY(m_desktop.findWindows(WindowTitles::main, true).isEmpty());
}

void TestStartMinimized::noInterfaceIsLoaded()
{
    const QString mapped = mappedFiles(m_restova->process());
    // The program's own library is there, so the list was read.
    QVERIFY(mapped.contains(QLatin1String("librestova_app.so")));
    QVERIFY(!mapped.contains(QLatin1String("restova_interface.so")));
    QVERIFY(!mapped.contains(QLatin1String("libQt6Quick.so")));
    QVERIFY(!mapped.contains(QLatin1String("libQt6Qml.so")));
}

void TestStartMinimized::trayPopupOpensBesideTheIcon()
{
    // The one point serves for both the click and the expected place, so the test holds wherever
    // the tray puts its icon.
    const QPoint click = m_desktop.trayIcon()->center();
    QVERIFY(m_desktop.click(click));
    const std::optional<QString> popup =
        m_desktop.waitForWindow(WindowTitles::trayPopup, true, TestDesktop::startTimeoutMs);
    QVERIFY2(popup, "no popup");
    // Under the click on the primary monitor, where the main window will open.
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.windowState(*popup).value_or(TestDesktop::WindowState()).geometry.topLeft(),
                              trayPopupPlace(click).topLeft(), 5000);
    // The same name that was absent before is found now, which also shows that the earlier check
    // looks for the right file.
    QVERIFY(mappedFiles(m_restova->process()).contains(QLatin1String("restova_interface.so")));
    QVERIFY(m_desktop.findWindows(WindowTitles::main, true).isEmpty());
}

void TestStartMinimized::secondStartShowsTheMainWindow()
{
    // This start ends by itself with the first copy still running, so the window that appears next
    // is the first copy's.
    QVERIFY(m_desktop.launchRestova()->waitForCleanExit(TestDesktop::startTimeoutMs));
    const std::optional<QString> mainWindow =
        m_desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs);
    QVERIFY2(mainWindow, "the main window was not shown");
    // Should the window vanish in between, a default state is compared, and no empty optional is
    // read.
    QCOMPARE(m_desktop.windowState(*mainWindow).value_or(TestDesktop::WindowState()).geometry.size(), QSize(950, 700));
    QCOMPARE(m_restova->process().state(), QProcess::Running);
}

void TestStartMinimized::windowShowsWhereNoIconCouldBringItBack_data()
{
    QTest::addColumn<TestDesktop::Tray>("tray");
    QTest::addColumn<bool>("trayIcon");
    QTest::addColumn<QString>("logged");
    // Each row takes away one of the two things an icon needs: the setting, or a tray to show it.
    // The log line tells which one restova found missing.
    QTest::newRow("tray icon off") << TestDesktop::Tray::Running << false
                                   << "[System] Start minimized skipped: the tray icon is off";
    QTest::newRow("no tray on the desktop")
        << TestDesktop::Tray::Missing << true << "[System] Start minimized skipped: the desktop shows no tray icons";
}

void TestStartMinimized::windowShowsWhereNoIconCouldBringItBack()
{
    QFETCH(TestDesktop::Tray, tray);
    QFETCH(bool, trayIcon);
    QFETCH(QString, logged);
    // A desktop of its own, since the tray is chosen when the desktop starts and the shared one
    // already has a restova running.
    TestDesktop desktop;
    QVERIFY2(desktop.start(tray), qPrintable(desktop.errorString()));
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("startMinimized"), true)
                .setSetting(QStringLiteral("showSystemTrayIcon"), trayIcon)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();

    const std::optional<QString> mainWindow =
        desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs);
    QVERIFY2(mainWindow, "the main window was not shown");
    QVERIFY2(restova->waitForLog(logged, TestDesktop::startTimeoutMs), qPrintable(restova->log()));
    // The reason is given once, not again each time the tray is looked at.
    QCOMPARE(restova->log().count(logged), 1);
    // Neither row may end up with an icon, or the window would have been shown without need.
    QVERIFY(!desktop.trayIcon());
}

QTEST_GUILESS_MAIN(TestStartMinimized)
#include "tst_startminimized.moc"
