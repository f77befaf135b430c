// SPDX-License-Identifier: GPL-3.0-or-later
#include "AudioSink.h"

#include "TestDesktop.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <cstdlib>

namespace {
// Runs a sound server for a test desktop, records what is played on it and searches the recording
// for sound or silence. start() has to succeed before any wait, since the waits read from the
// recorder it launches. Both waits go through waitFor(), which moves the recorder's output into
// m_unread and uses it up sample by sample, so the next wait goes on where the last one ended.
// Lengths of silence are counted in recorded samples, not by the clock.
constexpr int sampleRate = 16000;
// Far above the null sink's digital silence, far below any cue at an audible volume.
constexpr int loudSample = 64;
// Applies to the server and to the recorder separately, each with its full time.
constexpr int startTimeoutMs = 10000;
constexpr int pollMs = 20;
const QString sink = QString::fromLatin1(AudioSink::sinkName);
} // namespace

bool AudioSink::start(TestDesktop& desktop, QString* error)
{
    // No start-up script: no device probing, no modules beyond the socket its clients connect to.
    QProcess* server =
        desktop.launch(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm"), QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix")});
    // A launched server may not take clients yet; the first `pactl info` that succeeds shows that
    // it does. A server that has already exited ends the wait early.
    QDeadlineTimer deadline(startTimeoutMs);
    while (!desktop.run(QStringLiteral("pactl"), {QStringLiteral("info")})) {
        if (deadline.hasExpired() || server->state() == QProcess::NotRunning) {
            *error = QStringLiteral("pulseaudio did not start: %1 %2")
                         .arg(server->errorString(), QString::fromLocal8Bit(server->readAllStandardError()));
            return false;
        }
        QTest::qWait(50);
    }
    // The sink has to be loaded before it can be named as the default.
    if (!desktop.run(QStringLiteral("pactl"), {QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                               QStringLiteral("sink_name=") + sink}) ||
        !desktop.run(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), sink})) {
        *error = QStringLiteral("the null sink could not be made the default output");
        return false;
    }
    // waitFor() relies on this format: one channel of 16-bit samples makes each qint16 one moment,
    // and the rate turns milliseconds into samples.
    m_recorder = desktop.launch(QStringLiteral("parec"),
                                {QStringLiteral("-d"), sink + QStringLiteral(".monitor"), QStringLiteral("--raw"),
                                 QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                                 QStringLiteral("--rate=%1").arg(sampleRate), QStringLiteral("--latency-msec=20")});
    if (!m_recorder->waitForStarted(startTimeoutMs)) {
        *error = QStringLiteral("parec did not start: ") + m_recorder->errorString();
        return false;
    }
    return true;
}

void AudioSink::listenFromNow()
{
    // Recorded sound may wait in two places, the process's buffer and m_unread, so both are
    // emptied.
    m_recorder->readAllStandardOutput();
    m_unread.clear();
}

bool AudioSink::waitForSound(int timeoutMs)
{
    return waitFor(Looking::ForSound, 0, timeoutMs);
}

bool AudioSink::waitForSilence(int quietMs, int timeoutMs)
{
    return waitFor(Looking::ForSilence, quietMs, timeoutMs);
}

bool AudioSink::isRecording() const
{
    return m_recorder && m_recorder->state() == QProcess::Running;
}

bool AudioSink::waitFor(Looking looking, int quietMs, int timeoutMs)
{
    // 500 ms need 500 * 16000 / 1000 = 8000 quiet samples. The product is taken in 64 bits, as an
    // int would overflow beyond about 134 s.
    const qint64 quietNeeded = qint64(quietMs) * sampleRate / 1000;
    qint64 quietSamples = 0;
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        m_unread += m_recorder->readAllStandardOutput();
        const auto* samples = reinterpret_cast<const qint16*>(m_unread.constData());
        // Whole samples only: an odd last byte stays in m_unread until its other half arrives.
        const qsizetype count = m_unread.size() / qsizetype(sizeof(qint16));
        for (qsizetype i = 0; i < count; ++i) {
            const bool loud = std::abs(int(samples[i])) >= loudSample;
            // A single loud sample starts the count again. The count carries over from one read to
            // the next, but each call begins at zero.
            quietSamples = loud ? 0 : quietSamples + 1;
            const bool found = looking == Looking::ForSound ? loud : quietSamples >= quietNeeded;
            if (found) {
                // Uses up everything through the deciding sample, (i + 1) * 2 bytes, and leaves
                // the rest to the next wait.
                m_unread.remove(0, (i + 1) * qsizetype(sizeof(qint16)));
                return true;
            }
        }
        m_unread.remove(0, count * qsizetype(sizeof(qint16)));
        // Comes after the scan, so what is already recorded gets looked at even with a timeout of
        // 0.
        if (deadline.hasExpired() || m_recorder->state() == QProcess::NotRunning)
            return false;
        // Keeps the event loop running, through which QProcess takes in more output.
        QTest::qWait(pollMs);
    }
}
