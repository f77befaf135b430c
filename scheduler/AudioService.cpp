// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/AudioService.h"

#include "model/SettingsStore.h"
#include "scheduler/AudioOutput.h"
#include "scheduler/Cue.h"
#include "scheduler/Notices.h"
#include "scheduler/SchedulerLog.h"

#include <QDebug>

// Turns a request for a sound into a notification, a chime or a digital beep, with the chime
// standing in for any other sound type. Both synthesised cues pass through playCue, which opens
// the output before playing, so calling unlock first is optional. The settings, notices and output
// are held by reference and must outlive this object. Failures end in the log, and callers are not
// told.
AudioService::AudioService(const SettingsStore& settings, Notices& notices, AudioOutput& output, QObject* parent)
    : QObject(parent), m_settings(settings), m_notices(notices), m_output(output)
{
}

void AudioService::playSound()
{
    const AppSettings& settings = m_settings.settings();
    if (!settings.soundEnabled)
        return;
    if (settings.soundType.value() == SoundType::System)
        playSystemSound();
    else if (settings.soundType.value() == SoundType::Digital)
        playDigital();
    else
        playChime();
}

void AudioService::unlock()
{
    QString error;
    if (!m_output.open(&error))
        qCWarning(lcAudio).noquote() << "Failed to unlock audio context" << error;
}

void AudioService::playChime()
{
    playCue(Cue::chime(volume()), "[AudioService] Failed to play chime");
}

void AudioService::playDigital()
{
    playCue(Cue::digital(volume()), "[AudioService] Failed to play digital sound");
}

void AudioService::playSystemSound()
{
    m_notices.show(QStringLiteral("Restova"), QStringLiteral("Time for a break!"), [](const QString& error) {
        qCWarning(lcAudio).noquote() << "[AudioService] Failed to play system sound" << error;
    });
}

double AudioService::volume() const
{
    // The settings keep it within 0 to 100.
    return m_settings.settings().soundVolume / 100.0;
}

void AudioService::playCue(const Cue& cue, const char* failureMessage)
{
    // Captures the message pointer by value, because the output may call this while the cue plays,
    // after playCue has returned. The text must live that long, as the string literals passed in
    // do.
    const auto fail = [failureMessage](const QString& error) {
        qCWarning(lcAudio).noquote() << failureMessage << error;
    };
    QString error;
    if (!m_output.open(&error)) {
        fail(error);
        return;
    }
    m_output.play(cue, fail);
}
