// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QObject>
#include <QThread>

#include <memory>

// Plays cues on the system's default output device through Qt Multimedia, one QAudioSink per cue.
// Rendering and the sinks live on a thread of their own: starting a stream waits for the audio
// server, and that wait must not hold up the interface (a break's windows open right after its cue).
class QtAudioOutput final : public QObject, public AudioOutput
{
    Q_OBJECT

public:
    // How long a sink stays after it has handed over its last sample: the audio server is still
    // playing it, and freeing the sink earlier cuts the cue's end off.
    static constexpr int drainMarginMs = 1500;
    // A sink that never finishes (a stalled server) is freed this long after its cue should have.
    static constexpr int stallLimitMs = 10'000;
    static constexpr int shutdownWaitMs = 1000;

    explicit QtAudioOutput(QObject* parent = nullptr);
    ~QtAudioOutput() override;

    bool open(QString* error) override;
    void play(const Cue& cue, FailureHandler onFailure) override;

private:
    std::unique_ptr<QThread> m_thread;
    // Lives on the audio thread; parent of the sinks playing there.
    QObject* m_streams;
    QAudioDevice m_device;
    QAudioFormat m_format;
};
