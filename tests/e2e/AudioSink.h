// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QProcess;
class TestDesktop;

// The sound output of a test desktop: a PulseAudio server of its own whose default output is a null
// sink, and a recording of that sink's monitor, so a test can tell when something is played.
class AudioSink
{
public:
    static constexpr auto sinkName = "restova_e2e";

    // Starts the server and the recording as programs of `desktop`, which stops them with itself.
    bool start(TestDesktop& desktop, QString* error);

    // The waits below look at the recording from where the last one stopped; this skips what was recorded so far.
    void listenFromNow();
    // True once a sound begins.
    bool waitForSound(int timeoutMs);
    // True once the output has been quiet for `quietMs` on end.
    bool waitForSilence(int quietMs, int timeoutMs);
    // False once the recording has stopped: a wait for sound that fails then proves nothing.
    bool isRecording() const;

private:
    enum class Looking { ForSound, ForSilence };
    bool waitFor(Looking looking, int quietMs, int timeoutMs);

    QProcess* m_recorder = nullptr;
    // Recorded bytes not looked at yet.
    QByteArray m_unread;
};
