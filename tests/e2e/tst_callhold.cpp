// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "TestDesktop.h"
#include "WindowTitles.h"

#include <QProcess>
#include <QTest>

namespace {
const QString eyeRest = QStringLiteral("eye-rest");
// Time for restova to start and list the recordings before the break falls due.
constexpr int dueInMs = 8000;
constexpr qint64 holdStepMs = 60'000;
const QString holding = QStringLiteral("[Scheduler] Do not disturb (call): holding break: Eye Rest");
const QString over = QStringLiteral("[Scheduler] Do not disturb (call) is over: break no longer held: Eye Rest");
const QString triggering = QStringLiteral("[Scheduler] Triggering break: Eye Rest");

std::optional<QByteArray> pactl(const TestDesktop& desktop, const QStringList& arguments)
{
    return desktop.run(QStringLiteral("pactl"), arguments);
}

// The index of the source called `name`, from "pactl list short sources"; empty when there is none.
QString sourceIndex(const TestDesktop& desktop, const QString& name)
{
    const QString listed = QString::fromUtf8(
        pactl(desktop, {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")}).value_or(""));
    for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > 1 && fields.at(1) == name)
            return fields.at(0);
    }
    return {};
}

// How many streams record from the source with this index.
int recordingsFrom(const TestDesktop& desktop, const QString& index)
{
    const QString listed = QString::fromUtf8(
        pactl(desktop, {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")})
            .value_or(""));
    int count = 0;
    // "index<TAB>source<TAB>client<TAB>driver<TAB>format"
    for (const QString& line : listed.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        count += line.split(QLatin1Char('\t')).value(1) == index;
    return count;
}
} // namespace

// Another program recording from a microphone is a call, which keeps the break back until it ends; a recording of what
// the speakers play is none.
class TestCallHold : public QObject
{
    Q_OBJECT

private slots:
    void recordingFrom_data();
    void recordingFrom();
};

void TestCallHold::recordingFrom_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("holds");

    QTest::newRow("a microphone") << "module-null-source"
                                  << "source_name=restova_e2e_microphone"
                                  << "restova_e2e_microphone" << true;
    QTest::newRow("the speakers' monitor") << "module-null-sink"
                                           << "sink_name=restova_e2e_speakers"
                                           << "restova_e2e_speakers.monitor" << false;
}

void TestCallHold::recordingFrom()
{
    QFETCH(QString, module);
    QFETCH(QString, argument);
    QFETCH(QString, source);
    QFETCH(bool, holds);
    TestDesktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    QVERIFY(pactl(desktop, {QStringLiteral("load-module"), module, argument}));
    // A new microphone becomes the default source, and the desktop's own recording of its output, which follows the
    // default, would go along with it.
    QVERIFY(pactl(desktop, {QStringLiteral("set-default-source"),
                            QString::fromLatin1(AudioSink::sinkName) + QStringLiteral(".monitor")}));
    const QString index = sourceIndex(desktop, source);
    QVERIFY2(!index.isEmpty(), qPrintable(source));
    QProcess* recorder =
        desktop.launch(QStringLiteral("parec"), {QStringLiteral("-d"), source}, QStringLiteral("/dev/null"));
    QTRY_COMPARE_WITH_TIMEOUT(recordingsFrom(desktop, index), 1, 5000);

    const qint64 dueAt = TestDesktop::now() + dueInMs;
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("startMinimized"), true)
                .bringForward(eyeRest, dueAt, 10, 0)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();

    if (!holds) {
        QVERIFY(desktop.waitForWindow(WindowTitles::breakWindow, true, int(dueAt - TestDesktop::now()) + 10'000));
        QVERIFY(restova->waitForLog(triggering, 5000));
        QVERIFY(!restova->hasLogged(QStringLiteral("Do not disturb")));
        QCOMPARE(recordingsFrom(desktop, index), 1);
        return;
    }

    QVERIFY(restova->waitForLog(holding, int(dueAt - TestDesktop::now()) + 10'000));
    const StoreFile store(desktop.storeFilePath());
    QTRY_VERIFY_WITH_TIMEOUT(store.scheduleState().nextTriggerTimes.value(eyeRest) != dueAt, 5000);
    const qint64 heldTo = store.scheduleState().nextTriggerTimes.value(eyeRest);
    QVERIFY2(heldTo >= dueAt + holdStepMs, qPrintable(QStringLiteral("due %1, held to %2").arg(dueAt).arg(heldTo)));
    QTest::qWait(3000);
    QVERIFY(desktop.findWindows(WindowTitles::breakWindow, false).isEmpty());
    QVERIFY(!restova->hasLogged(triggering));
    QVERIFY(!restova->hasLogged(over));

    // The call ends.
    recorder->terminate();
    QVERIFY(recorder->waitForFinished(5000));
    QTRY_COMPARE_WITH_TIMEOUT(recordingsFrom(desktop, index), 0, 5000);
    QVERIFY(restova->waitForLog(over, 5000));
    QCOMPARE(restova->log().count(holding), 1);
}

QTEST_GUILESS_MAIN(TestCallHold)
#include "tst_callhold.moc"
