// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/Cue.h"

namespace {
// Where each fade ends. A volume of 0 means silence, so there the floor is silent too.
double fadeFloor(double volume)
{
    return volume > 0.0 ? 0.001 : 0.0;
}
} // namespace

Cue Cue::chime(double volume)
{
    // A sine falling an octave while it fades.
    ParameterCurve pitch(600.0);
    pitch.exponentialRampTo(300.0, 1.5);
    ParameterCurve gain(0.0);
    gain.linearRampTo(0.5 * volume, 0.1).exponentialRampTo(fadeFloor(volume), 2.0);
    return Cue{Waveform::Sine, pitch, gain, 2.5};
}

Cue Cue::digital(double volume)
{
    // A short square beep that steps up and back down.
    ParameterCurve pitch(800.0);
    pitch.setValueAt(1200.0, 0.1).setValueAt(800.0, 0.2);
    ParameterCurve gain(0.0);
    gain.linearRampTo(0.2 * volume, 0.01).setValueAt(0.2 * volume, 0.25).exponentialRampTo(fadeFloor(volume), 0.3);
    return Cue{Waveform::Square, pitch, gain, 0.35};
}
