// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

struct Cue;

// The whole cue as mono samples from -1 to 1 at `sampleRate`, from its start to its end.
QList<float> renderCue(const Cue& cue, int sampleRate);

// Signed 16-bit samples in the machine's byte order, each repeated on `channelCount` channels.
QByteArray toPcm16(const QList<float>& samples, int channelCount);
