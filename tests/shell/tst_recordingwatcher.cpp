// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogCapture.h"
#include "ScopedVariable.h"
#include "shell/linux/PulseRecordingWatcher.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {
constexpr int startTimeoutMs = 10000;
const QRegularExpression outOfReach(QStringLiteral("sound server cannot be reached"));

// Runs a client of the sound server to its end; true when it succeeded.
bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess client;
    client.start(program, arguments);
    const bool done =
        client.waitForFinished(startTimeoutMs) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    if (output)
        *output = client.readAllStandardOutput();
    return done;
}

bool pactl(const QStringList& arguments, QByteArray* output = nullptr)
{
    return run(QStringLiteral("pactl"), arguments, output);
}

int sourceOutputCount()
{
    QByteArray listed;
    if (!pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs")}, &listed))
        return -1;
    return int(listed.count('\n'));
}

// A PulseAudio server of the test's own, listening in the test's folder alone, with a silent microphone "mic"
// and an output "out" whose monitor can be recorded too.
class SoundServer
{
public:
    explicit SoundServer(const QString& socket) : m_socket(socket) {}
    ~SoundServer() { stop(); }
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool start()
    {
        // No start-up script: no devices of the machine's, no modules beyond the socket. No session bus either: a
        // server there takes a name another test's server may hold, and gives up.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        m_server.setProcessEnvironment(environment);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + m_socket});
        if (!m_server.waitForStarted(startTimeoutMs))
            return false;
        if (!QTest::qWaitFor([this] { return m_server.state() != QProcess::Running || pactl({"info"}); },
                             startTimeoutMs) ||
            m_server.state() != QProcess::Running) {
            qWarning("pulseaudio did not start: %s", m_server.readAllStandardError().constData());
            return false;
        }
        return pactl({"load-module", "module-null-source", "source_name=mic"}) &&
               pactl({"load-module", "module-null-sink", "sink_name=out"});
    }

    void stop()
    {
        m_server.terminate();
        m_server.waitForFinished();
    }

private:
    QString m_socket;
    QProcess m_server;
};

// A recording from a source, as a program records: parec, given stream properties of its own.
class Recording
{
public:
    Recording(const QString& source, const QStringList& options)
    {
        m_recorder.setStandardOutputFile(QProcess::nullDevice());
        m_recorder.start(QStringLiteral("parec"),
                         QStringList{QStringLiteral("-d"), source, QStringLiteral("--raw"),
                                     QStringLiteral("--rate=8000"), QStringLiteral("--channels=1")} +
                             options);
    }
    ~Recording() { stop(); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    bool isRunning() const { return m_recorder.state() == QProcess::Running; }
    void stop()
    {
        m_recorder.terminate();
        m_recorder.waitForFinished();
    }

private:
    QProcess m_recorder;
};
} // namespace

// Recordings as a private PulseAudio server sees them; PipeWire's server for PulseAudio clients tells the same.
class TestRecordingWatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void countedRecordings_data();
    void countedRecordings();
    void serversOwnStreamIsNoCall();
    void stoppedIsFalseAndStartsAgain();
    void serverOutOfReachLogsOnce();
    void serverThatComesBackIsFollowedAgain();
    void destroyedWhileRunning_data();
    void destroyedWhileRunning();

private:
    // Starts a recording from the microphone and waits until the watcher reports it, then ends it and waits until
    // the watcher says no more: its answer then covers every stream that was there before the witness.
    bool witnessRecording(RecordingWatcher& watcher);

    QTemporaryDir m_folder;
    std::vector<std::unique_ptr<ScopedVariable>> m_environment;
    std::unique_ptr<SoundServer> m_server;
};

void TestRecordingWatcher::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // Clients and server find each other in the test's folder alone: the machine's own server stays untouched.
    const QByteArray folder = QFile::encodeName(m_folder.path());
    m_environment.push_back(std::make_unique<ScopedVariable>("PULSE_SERVER", "unix:" + folder + "/native"));
    m_environment.push_back(std::make_unique<ScopedVariable>("PULSE_RUNTIME_PATH", folder + "/runtime"));
    m_environment.push_back(std::make_unique<ScopedVariable>("PULSE_STATE_PATH", folder + "/state"));
    m_environment.push_back(std::make_unique<ScopedVariable>("PULSE_COOKIE", folder + "/cookie"));
}

void TestRecordingWatcher::init()
{
    m_server = std::make_unique<SoundServer>(m_folder.filePath(QStringLiteral("native")));
    QVERIFY(m_server->start());
}

void TestRecordingWatcher::cleanup()
{
    m_server.reset();
}

bool TestRecordingWatcher::witnessRecording(RecordingWatcher& watcher)
{
    Recording witness(QStringLiteral("mic"), {});
    if (!QTest::qWaitFor([&watcher] { return watcher.isRecording(); }, startTimeoutMs))
        return false;
    witness.stop();
    return QTest::qWaitFor([&watcher] { return !watcher.isRecording(); }, startTimeoutMs);
}

void TestRecordingWatcher::countedRecordings_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("counted");

    QTest::newRow("a microphone") << "mic" << QStringList() << true;
    QTest::newRow("a call") << "mic" << QStringList{"--property=media.role=phone"} << true;
    QTest::newRow("the monitor of an output") << "out.monitor" << QStringList() << false;
    QTest::newRow("a mixer's level meter")
        << "mic" << QStringList{"--property=application.id=org.PulseAudio.pavucontrol"} << false;
    QTest::newRow("a stream of the abstract role") << "mic" << QStringList{"--property=media.role=abstract"} << false;
    QTest::newRow("a recording of this process's")
        << "mic" << QStringList{"--property=application.process.id=" + QString::number(getpid())} << false;
}

void TestRecordingWatcher::countedRecordings()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(bool, counted);
    PulseRecordingWatcher watcher;
    watcher.start();
    QCOMPARE(sourceOutputCount(), 0);

    Recording recording(source, options);
    QTRY_COMPARE(sourceOutputCount(), 1);
    if (counted) {
        QTRY_VERIFY(watcher.isRecording());
        const QSignalSpy changes(&watcher, &RecordingWatcher::changed);
        recording.stop();
        QTRY_VERIFY(!watcher.isRecording());
        QCOMPARE(changes.count(), 1);
    } else {
        const QSignalSpy changes(&watcher, &RecordingWatcher::changed);
        QVERIFY(witnessRecording(watcher));
        // The witness alone made the answer change: on, then off.
        QCOMPARE(changes.count(), 2);
        QVERIFY(recording.isRunning());
    }
}

void TestRecordingWatcher::serversOwnStreamIsNoCall()
{
    // A loopback records from the microphone for as long as it is loaded, without any program behind it: the
    // server's own stream, of no client and of the abstract role.
    QByteArray module;
    QVERIFY(pactl({"load-module", "module-loopback", "source=mic", "sink=out"}, &module));
    QTRY_COMPARE(sourceOutputCount(), 1);
    PulseRecordingWatcher watcher;
    watcher.start();

    QVERIFY(witnessRecording(watcher));
    QVERIFY(pactl({"unload-module", QString::fromLatin1(module.trimmed())}));
}

void TestRecordingWatcher::stoppedIsFalseAndStartsAgain()
{
    Recording recording(QStringLiteral("mic"), {});
    PulseRecordingWatcher watcher;
    const QSignalSpy changes(&watcher, &RecordingWatcher::changed);
    QVERIFY(!watcher.isRecording());
    watcher.start();
    QTRY_VERIFY(watcher.isRecording());

    watcher.stop();
    QVERIFY(!watcher.isRecording());
    QCOMPARE(changes.count(), 2);

    watcher.start();
    QTRY_VERIFY(watcher.isRecording());
    QCOMPARE(changes.count(), 3);
}

void TestRecordingWatcher::serverOutOfReachLogsOnce()
{
    m_server->stop();
    const LogCapture log;
    PulseRecordingWatcher watcher(50ms);
    const QSignalSpy changes(&watcher, &RecordingWatcher::changed);

    watcher.start();
    QTRY_COMPARE(log.count(outOfReach), 1);

    // Then something at the server's address that hangs up on every client, so that the retries can be counted.
    const QString address = m_folder.filePath(QStringLiteral("native"));
    QLocalServer hangsUp;
    QLocalServer::removeServer(address);
    QVERIFY(hangsUp.listen(address));
    int attempts = 0;
    connect(&hangsUp, &QLocalServer::newConnection, &hangsUp, [&hangsUp, &attempts] {
        while (QLocalSocket* client = hangsUp.nextPendingConnection()) {
            ++attempts;
            client->abort();
            client->deleteLater();
        }
    });
    // Each retry comes only after the one before has failed and been told.
    QTRY_VERIFY(attempts >= 3);
    QCOMPARE(log.count(outOfReach), 1);
    QVERIFY(!watcher.isRecording());
    QCOMPARE(changes.count(), 0);
}

void TestRecordingWatcher::serverThatComesBackIsFollowedAgain()
{
    const LogCapture log;
    PulseRecordingWatcher watcher(100ms);
    watcher.start();
    auto recording = std::make_unique<Recording>(QStringLiteral("mic"), QStringList());
    QTRY_VERIFY(watcher.isRecording());

    recording.reset();
    m_server->stop();
    QTRY_VERIFY(!watcher.isRecording());
    QTRY_COMPARE(log.count(outOfReach), 1);

    QVERIFY(m_server->start());
    recording = std::make_unique<Recording>(QStringLiteral("mic"), QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(watcher.isRecording(), startTimeoutMs);
    QCOMPARE(log.count(outOfReach), 1);
}

void TestRecordingWatcher::destroyedWhileRunning_data()
{
    QTest::addColumn<bool>("answered");

    QTest::newRow("while connecting") << false;
    QTest::newRow("once it has answered") << true;
}

void TestRecordingWatcher::destroyedWhileRunning()
{
    QFETCH(bool, answered);
    Recording recording(QStringLiteral("mic"), {});
    auto watcher = std::make_unique<PulseRecordingWatcher>();
    watcher->start();
    if (answered)
        QTRY_VERIFY(watcher->isRecording());
    // Streams coming and going while it goes: events on the way, listings half done.
    Recording another(QStringLiteral("mic"), {});
    watcher.reset();
    // Answers already posted to it must go nowhere.
    QCoreApplication::processEvents();

    PulseRecordingWatcher next;
    next.start();
    QTRY_VERIFY(next.isRecording());
}

QTEST_GUILESS_MAIN(TestRecordingWatcher)
#include "tst_recordingwatcher.moc"
