// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "FakeNotices.h"
#include "TempStoreFile.h"
#include "app/AudioOutputModule.h"
#include "model/SettingsStore.h"
#include "scheduler/AudioService.h"
#include "store/KeyValueStore.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

// The cues through the real output path, recorded from a private PulseAudio server's null sink.
class TestCuePlayback : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cueIsHeard_data();
    void cueIsHeard();

private:
    bool startServer(QString* why);

    static constexpr int rate = 48'000;
    // Declared before m_server, so it is destroyed after it: the QProcess destructor ends the
    // server before its home folder is removed.
    QTemporaryDir m_home;
    QProcess m_server;
};

bool TestCuePlayback::startServer(QString* why)
{
    const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulseaudio.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("parec")).isEmpty()) {
        *why = QStringLiteral("pulseaudio or parec is not installed");
        return false;
    }
    // Everything the server and its clients share lives in a private home and runtime folder.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // Set in this process, so the server, pactl, parec and the test's own playback all look for
    // the socket in the same folder.
    qputenv("XDG_RUNTIME_DIR", m_home.filePath(QStringLiteral("run")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toLocal8Bit());
    // An inherited PULSE_SERVER would send the clients to that server instead of the socket in the
    // runtime folder.
    qunsetenv("PULSE_SERVER");
    QDir(m_home.path()).mkpath(QStringLiteral("run"));
    QFile::setPermissions(m_home.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // No session bus: a server there takes a name another test's server may hold, and gives up.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Goes only into the server's copy, which is taken after the qputenv calls and so holds the
    // private folders too.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    m_server.setProcessEnvironment(environment);
    // With -n no default script is loaded, so the modules named here are the ones it has.
    // --daemonize=no keeps the server as this very child, which state() and terminate() rely on.
    m_server.start(pulseaudio, {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm",
                                "-L", "module-native-protocol-unix", "-L",
                                "module-null-sink sink_name=restova_test rate=48000 channels=1"});
    if (!m_server.waitForStarted(5000)) {
        *why = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        return false;
    }
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (m_server.state() != QProcess::Running) {
            *why = QStringLiteral("pulseaudio exited with code %1").arg(m_server.exitCode());
            return false;
        }
        // Probe and needed step in one: it succeeds once the server answers and has the sink,
        // which then is where default playback goes. If pactl cannot be run, each try fails and
        // the loop ends in "did not answer".
        if (QProcess::execute(QStringLiteral("pactl"), {"set-default-sink", "restova_test"}) == 0)
            return true;
        QTest::qWait(100);
    }
    *why = QStringLiteral("pulseaudio did not answer");
    return false;
}

void TestCuePlayback::initTestCase()
{
    QString why;
    // A skip in initTestCase skips the cue rows as well, so a machine without the server reports a
    // skip and not a failure.
    if (!startServer(&why))
        QSKIP(qPrintable(QStringLiteral("no audio server to play on: ") + why));
}

void TestCuePlayback::cleanupTestCase()
{
    // Qt Test calls this after a skip too, when there may be no server to stop.
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(3000))
        m_server.kill();
}

// The length is in seconds and the peak is a share of full scale, 32768.
void TestCuePlayback::cueIsHeard_data()
{
    QTest::addColumn<QString>("soundType");
    QTest::addColumn<int>("volume");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("peak");
    QTest::newRow("chime at full volume") << "chime" << 100 << 2.5 << 0.5;
    QTest::newRow("digital at half volume") << "digital" << 50 << 0.35 << 0.1;
}

void TestCuePlayback::cueIsHeard()
{
    QFETCH(QString, soundType);
    QFETCH(int, volume);
    QFETCH(double, length);
    QFETCH(double, peak);

    TempStoreFile file;
    FakeClock clock;
    KeyValueStore store(file.path(), clock);
    SettingsStore settings(store, [] { return false; });
    settings.updateSettings({{"soundType", soundType}, {"soundVolume", volume}});
    FakeNotices notices;
    AudioOutputModule output({QStringLiteral(RESTOVA_BUILD_DIR)});
    AudioService audio(settings, notices, output);

    QProcess recorder;
    // Raw output has no header, so the bytes can be read straight as samples. The source name is
    // the sink_name from startServer with .monitor added.
    recorder.start(QStringLiteral("parec"),
                   {"-d", "restova_test.monitor", "--raw", "--format=s16le", QStringLiteral("--rate=%1").arg(rate),
                    "--channels=1", "--latency-msec=20"});
    QVERIFY(recorder.waitForStarted());
    // The monitor delivers its first samples a second or more after the recording starts; the cue must
    // come after that to be recorded from its first sample.
    QTest::qWait(3000);
    audio.playSound();
    // The null sink starts about a second late; the cue then plays out in real time.
    QTest::qWait(int(1000 * length) + 2500);
    recorder.terminate();
    QVERIFY(recorder.waitForFinished(3000));

    const QByteArray raw = recorder.readAllStandardOutput();
    const auto* samples = reinterpret_cast<const qint16*>(raw.constData());
    const qsizetype count = raw.size() / qsizetype(sizeof(qint16));
    // Up to 8 steps either way count as silence: -8 is silent, -9 is sound.
    const auto isSound = [](qint16 sample) { return std::abs(int(sample)) > 8; };
    const qint16* first = std::find_if(samples, samples + count, isSound);
    QVERIFY2(first != samples + count, "nothing was heard");
    // Searches backwards; base() is one past the last sound. The range still includes first, which
    // is a sound, so the search finds one and [first, last) is not empty.
    const qint16* last =
        std::find_if(std::reverse_iterator(samples + count), std::reverse_iterator(first), isSound).base();
    // Silence inside the cue counts as well: 120000 samples from first to last give 2.5 s.
    const double heardSeconds = double(last - first) / rate;
    // Picks the largest swing but keeps its sign: -16384 gives -0.5, hence the outer abs in the
    // check below.
    const double heardPeak =
        double(*std::max_element(first, last, [](qint16 a, qint16 b) { return std::abs(int(a)) < std::abs(int(b)); })) /
        32768.0;

    QVERIFY2(std::abs(heardSeconds - length) < 0.06, qPrintable(QStringLiteral("heard for %1 s").arg(heardSeconds)));
    // The tolerance is 5 % of the peak, so 0.5 accepts values between 0.475 and 0.525, and 0.1
    // those between 0.095 and 0.105.
    QVERIFY2(std::abs(std::abs(heardPeak) - peak) < 0.05 * peak, qPrintable(QStringLiteral("peak %1").arg(heardPeak)));
}

QTEST_GUILESS_MAIN(TestCuePlayback)
#include "tst_cueplayback.moc"
