// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/RecordingWatcher.h"

#include <QTimer>

#include <chrono>

// The recordings the sound server holds (PulseAudio, or PipeWire's server for its clients), followed through its
// change events on a main loop thread of libpulse's own; each new answer is handed to this object's thread.
class PulseRecordingWatcher final : public RecordingWatcher
{
    Q_OBJECT

public:
    // While started and out of reach, the server is asked again after `retryInterval`: it may start after us at
    // login, or restart.
    explicit PulseRecordingWatcher(std::chrono::milliseconds retryInterval = std::chrono::seconds(30));
    ~PulseRecordingWatcher() override;

    void start() override;
    void stop() override;
    bool isRecording() const override { return m_recording; }

private:
    struct Link;

    void connectToServer();
    void disconnectFromServer();
    void answered(quint64 attempt, bool recording);
    void lost(quint64 attempt, const QByteArray& reason);
    void report(bool recording);

    QTimer m_retry;
    std::unique_ptr<Link> m_link;
    // Tells an answer of an earlier connection, still on its way, from one of the current.
    quint64 m_attempt = 0;
    bool m_started = false;
    bool m_recording = false;
    bool m_outOfReach = false;
};
