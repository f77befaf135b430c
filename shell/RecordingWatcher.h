// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

// Whether another program records from a microphone, which is what a call does. Followed through the sound
// server's own change events while started, never by asking over and over.
class RecordingWatcher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    // False while stopped, and while the sound server is out of reach.
    virtual bool isRecording() const = 0;

signals:
    void changed();
};

// The watcher of this platform, or nothing where recordings cannot be seen.
std::unique_ptr<RecordingWatcher> createRecordingWatcher();
