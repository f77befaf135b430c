// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "TestDesktop.h"
#include "WindowTitles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Names come in stored order. A value that is not an array gives an empty list, so this can be
// polled before restova has written its breaks.
QStringList storedBreakNames(const TestDesktop& desktop)
{
    QStringList names;
    for (const QJsonValue& record :
         StoreFile(desktop.storeFilePath()).value(QStringLiteral("restova_breaks_v1")).toArray())
        names += record.toObject().value(QStringLiteral("name")).toString();
    return names;
}
} // namespace

// One restova started on an empty home, followed from its first start on.
class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the other slots, which follow in the order declared here and share one
    // desktop and one process. A failure in it skips them all.
    void initTestCase();
    void mainWindowIsShown();
    void defaultBreaksAreStored();
    void trayIconIsEmbedded();
    void leftOverLoginItemIsRemoved();
    void closedMainWindowComesBackOnALaterStart();

private:
    QString loginItemPath() const;

    TestDesktop m_desktop;
    // Set by initTestCase and handed out by m_desktop; this class never deletes it.
    RestovaProcess* m_restova = nullptr;
};

QString TestFirstStart::loginItemPath() const
{
    return QDir(m_desktop.configHomePath()).filePath(QStringLiteral("autostart/Restova.desktop"));
}

void TestFirstStart::initTestCase()
{
    QVERIFY2(m_desktop.start(), qPrintable(m_desktop.errorString()));
    // Left behind by an earlier installation in the same place that started at login.
    QVERIFY(QDir().mkpath(QFileInfo(loginItemPath()).absolutePath()));
    // QFile creates no missing folders, hence the mkpath before it.
    QFile entry(loginItemPath());
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Restova\nExec=" + TestDesktop::restovaExecutable().toUtf8() +
                '\n');
    entry.close();
    // Without this check, an icon found later would not prove that restova put it there.
    QVERIFY2(!m_desktop.trayIcon(), "the tray holds an icon before restova runs");

    m_restova = m_desktop.launchRestova();
}

void TestFirstStart::mainWindowIsShown()
{
    const std::optional<QString> mainWindow =
        m_desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs);
    QVERIFY2(mainWindow, "the main window was not shown");
    const std::optional<TestDesktop::WindowState> state = m_desktop.windowState(*mainWindow);
    QVERIFY(state);
    // The client size expected on a first start, when no earlier size can have been stored.
    QCOMPARE(state->geometry.size(), QSize(950, 700));
    QCOMPARE(m_desktop.findWindows(WindowTitles::main, true).size(), 1);
}

void TestFirstStart::defaultBreaksAreStored()
{
    // Polled, since the window may show before the store is written. The order of the names counts
    // too.
    QTRY_COMPARE_WITH_TIMEOUT(storedBreakNames(m_desktop),
                              (QStringList{"Water Break", "Eye Rest", "Walking Break", "Stretch Break"}),
                              TestDesktop::startTimeoutMs);
}

void TestFirstStart::trayIconIsEmbedded()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.trayIcon().has_value(), TestDesktop::startTimeoutMs);
    QVERIFY(m_desktop.screenshot(QStringLiteral(E2E_OUTPUT_DIR "/firststart.png")));
}

void TestFirstStart::leftOverLoginItemIsRemoved()
{
    // The log line comes first because restova may not have dealt with the entry yet; looking for
    // the file straight away could fail too early.
    QVERIFY(m_restova->waitForLog(QStringLiteral("[System] Autostart disabled"), TestDesktop::startTimeoutMs));
    QVERIFY(!QFile::exists(loginItemPath()));
}

void TestFirstStart::closedMainWindowComesBackOnALaterStart()
{
    const std::optional<QString> mainWindow =
        m_desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs);
    QVERIFY(mainWindow);
    // With the tray icon on, closing only hides the window.
    QVERIFY(m_desktop.requestClose(*mainWindow));
    QTRY_VERIFY_WITH_TIMEOUT(m_desktop.findWindows(WindowTitles::main, true).isEmpty(), TestDesktop::startTimeoutMs);
    // A process that wrongly quits along with its window gets a second to do so before its state
    // is checked.
    QTest::qWait(1000);
    QCOMPARE(m_restova->process().state(), QProcess::Running);
    QVERIFY(m_desktop.trayIcon());

    // The later start must end by itself and leave the first process in charge.
    QVERIFY(m_desktop.launchRestova()->waitForCleanExit(TestDesktop::startTimeoutMs));
    // The same window id shows that the hidden window came back, not that a new one was opened.
    QCOMPARE(m_desktop.waitForWindow(WindowTitles::main, true, TestDesktop::startTimeoutMs).value_or(QString()),
             *mainWindow);
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.activeWindow(), *mainWindow, TestDesktop::startTimeoutMs);
    // The first process must have survived the second start, with still just one main window
    // between them.
    QCOMPARE(m_restova->process().state(), QProcess::Running);
    QCOMPARE(m_desktop.findWindows(WindowTitles::main, true).size(), 1);
}

QTEST_GUILESS_MAIN(TestFirstStart)
#include "tst_firststart.moc"
