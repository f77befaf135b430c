// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

struct Cue;

// Where cues are heard. Each cue plays on a stream of its own, so a cue that starts while another
// still sounds joins it instead of cutting it off.
class AudioOutput
{
public:
    using FailureHandler = std::function<void(const QString& error)>;

    virtual ~AudioOutput() = default;

    // Gets the output ready for the next cue; false with `error` set when there is nothing to play on.
    virtual bool open(QString* error) = 0;
    // Renders the cue at the output's own rate and starts it, returning at once. A failure reaches
    // `onFailure` with the error, on the calling thread, at once or while the cue plays.
    virtual void play(const Cue& cue, FailureHandler onFailure) = 0;
};
