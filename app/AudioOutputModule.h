// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/AudioOutput.h"

#include <QStringList>

#include <memory>

// Playback lives in a module of its own, loaded when the first cue is asked for: a copy that plays
// nothing never maps Qt Multimedia and the audio server's libraries.
class AudioOutputModule final : public AudioOutput
{
public:
    static constexpr auto fileBaseName = "restova_audio_output";
    // What the module exports: a new output, owned by the caller.
    static constexpr auto factoryName = "restovaCreateAudioOutput";
    using Factory = AudioOutput* (*)();

    // The module is looked for in these folders, in order.
    explicit AudioOutputModule(QStringList folders);
    ~AudioOutputModule() override;

    bool open(QString* error) override;
    void play(const Cue& cue, FailureHandler onFailure) override;

private:
    bool load(QString* error);

    QStringList m_folders;
    std::unique_ptr<AudioOutput> m_output;
};
