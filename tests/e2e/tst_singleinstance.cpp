// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "TestDesktop.h"
#include "WindowTitles.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {
const QString& mainWindowTitle = WindowTitles::main;

// The break list a first start stores; the store is set up after the hand-over listener, so once
// it is there a later start finds the running copy.
QJsonArray waitForStoredBreaks(const TestDesktop& desktop)
{
    const StoreFile store(desktop.storeFilePath());
    QDeadlineTimer deadline(TestDesktop::startTimeoutMs);
    do {
        const QJsonArray breaks = store.value(QStringLiteral("restova_breaks_v1")).toArray();
        if (!breaks.isEmpty())
            return breaks;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return {};
}

QStringList namesOf(const QJsonArray& breaks)
{
    QStringList names;
    for (const QJsonValue& record : breaks)
        names += record.toObject().value("name").toString();
    return names;
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void laterStartsHandOverToTheRunningCopy();
    void killedCopyDoesNotBlockTheNextStart();
};

void TestSingleInstance::laterStartsHandOverToTheRunningCopy()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QProcess& first = desktop.launchRestova()->process();
    const QJsonArray breaks = waitForStoredBreaks(desktop);
    QCOMPARE(namesOf(breaks), (QStringList{"Water Break", "Eye Rest", "Walking Break", "Stretch Break"}));

    // Another window has the focus whenever other starts arrive; it comes after the main window, on top of it.
    QVERIFY(desktop.waitForWindow(mainWindowTitle, true, TestDesktop::startTimeoutMs));
    desktop.launch(QStringLiteral("xmessage"),
                   {QStringLiteral("-geometry"), QStringLiteral("+20+20"), QStringLiteral("-title"),
                    QStringLiteral("Decoy"), QStringLiteral("decoy")});
    const std::optional<QString> decoy =
        desktop.waitForWindow(QStringLiteral("^Decoy$"), true, TestDesktop::startTimeoutMs);
    QVERIFY(decoy);
    const std::optional<TestDesktop::WindowState> decoyState = desktop.windowState(*decoy);
    QVERIFY(decoyState);
    const QPoint decoyPoint = decoyState->geometry.topLeft() + QPoint(5, 5);
    QVERIFY(desktop.click(decoyPoint));
    QTRY_COMPARE(desktop.activeWindow(), *decoy);

    // Ten more starts at once, half of them with arguments, which change nothing.
    const QList<QStringList> arguments{{QStringLiteral("--help")},
                                       {QStringLiteral("--minimized"), QStringLiteral("/tmp/notes.txt")},
                                       {QStringLiteral("-quit")},
                                       {QString(10000, QLatin1Char('x'))},
                                       {QStringLiteral("--version")}};
    QList<QProcess*> copies;
    for (const QStringList& someArguments : arguments)
        copies << &desktop.launchRestova()->process() << &desktop.launchRestova(someArguments)->process();
    for (QProcess* copy : copies) {
        QVERIFY2(copy->waitForFinished(TestDesktop::startTimeoutMs), qPrintable(copy->arguments().join(' ')));
        QCOMPARE(copy->exitStatus(), QProcess::NormalExit);
        QCOMPARE(copy->exitCode(), 0);
    }
    QCOMPARE(first.state(), QProcess::Running);

    const std::optional<QString> mainWindow = desktop.waitForWindow(mainWindowTitle, true, TestDesktop::startTimeoutMs);
    QVERIFY2(mainWindow, "the main window was not shown");
    QCOMPARE(desktop.findWindows(mainWindowTitle, true).size(), 1);
    const std::optional<TestDesktop::WindowState> state = desktop.windowState(*mainWindow);
    QVERIFY(state);
    QVERIFY(state->mapped);
    QCOMPARE(state->geometry.size(), QSize(950, 700));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.activeWindow(), *mainWindow, TestDesktop::startTimeoutMs);
    QVERIFY(desktop.screenshot(QStringLiteral(E2E_OUTPUT_DIR "/singleinstance-handover.png")));

    // Already shown, the window still comes forward.
    QVERIFY(desktop.click(decoyPoint));
    QTRY_COMPARE(desktop.activeWindow(), *decoy);
    QVERIFY(desktop.launchRestova({QStringLiteral("--settings")})->waitForCleanExit(TestDesktop::startTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.activeWindow(), *mainWindow, TestDesktop::startTimeoutMs);
    QCOMPARE(first.state(), QProcess::Running);

    // The copies left the records alone.
    QCOMPARE(waitForStoredBreaks(desktop), breaks);
}

void TestSingleInstance::killedCopyDoesNotBlockTheNextStart()
{
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QProcess* killed = &desktop.launchRestova({QStringLiteral("--background")})->process();
    QVERIFY(!waitForStoredBreaks(desktop).isEmpty());
    killed->kill();
    QVERIFY(killed->waitForFinished());

    // Whichever of the two wins, the lock and socket left by the killed copy stop neither: one runs,
    // the other hands over to it. Were the leftovers in the way, both would end up running.
    QList<QProcess*> starts{&desktop.launchRestova()->process(), &desktop.launchRestova()->process()};
    QTRY_VERIFY_WITH_TIMEOUT(starts[0]->state() == QProcess::NotRunning || starts[1]->state() == QProcess::NotRunning,
                             TestDesktop::startTimeoutMs);
    QProcess* ended = starts[0]->state() == QProcess::NotRunning ? starts[0] : starts[1];
    QProcess* running = ended == starts[0] ? starts[1] : starts[0];
    QCOMPARE(ended->exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended->exitCode(), 0);
    QVERIFY(desktop.waitForWindow(mainWindowTitle, true, TestDesktop::startTimeoutMs));
    QCOMPARE(running->state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
