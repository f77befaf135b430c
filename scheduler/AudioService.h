// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/SoundCue.h"

#include <QObject>

class AudioOutput;
class Notices;
class SettingsStore;
struct Cue;

// Plays the cue the settings choose, reading them at every cue: a synthesised chime or digital
// beep at the user's volume, or a desktop notification. A cue that cannot play is logged and the
// break goes on without it.
class AudioService : public QObject, public SoundCue
{
    Q_OBJECT

public:
    AudioService(const SettingsStore& settings, Notices& notices, AudioOutput& output, QObject* parent = nullptr);

    Q_INVOKABLE void playSound() override;
    // Opens the output ahead of the first cue, so that cue starts without the wait.
    Q_INVOKABLE void unlock();
    void playChime();
    void playDigital();
    void playSystemSound();

private:
    double volume() const;
    void playCue(const Cue& cue, const char* failureMessage);

    const SettingsStore& m_settings;
    Notices& m_notices;
    AudioOutput& m_output;
};
