// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/ParameterCurve.h"

// One synthesised sound cue: an oscillator whose pitch (Hz) and gain follow their curves from the
// cue's start, sounding for `lengthSeconds`.
struct Cue
{
    enum class Waveform { Sine, Square };

    Waveform waveform;
    ParameterCurve pitch;
    ParameterCurve gain;
    double lengthSeconds;

    // `volume` is the user's sound volume as a factor from 0 to 1.
    static Cue chime(double volume);
    static Cue digital(double volume);
};
