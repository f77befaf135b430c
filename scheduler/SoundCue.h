// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cue that marks a break's start and end, as the settings choose it.
class SoundCue
{
public:
    virtual ~SoundCue() = default;
    virtual void playSound() = 0;
};
