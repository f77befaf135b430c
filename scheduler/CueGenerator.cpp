// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/CueGenerator.h"

#include "scheduler/Cue.h"

#include <QtMath>

#include <cmath>
#include <limits>

namespace {

// Rounds off a square's edges over one sample step (polyBLEP), so its upper harmonics do not fold
// back below the sample rate as a harsh buzz. `phase` is in cycles since the edge.
double edgeCorrection(double phase, double step)
{
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double oscillator(Cue::Waveform waveform, double phase, double step)
{
    switch (waveform) {
    case Cue::Waveform::Sine:
        return std::sin(2.0 * M_PI * phase);
    case Cue::Waveform::Square: {
        const double halfCycleLater = phase < 0.5 ? phase + 0.5 : phase - 0.5;
        return (phase < 0.5 ? 1.0 : -1.0) + edgeCorrection(phase, step) - edgeCorrection(halfCycleLater, step);
    }
    }
    Q_UNREACHABLE();
}

} // namespace

QList<float> renderCue(const Cue& cue, int sampleRate)
{
    QList<float> samples(qRound64(cue.lengthSeconds * sampleRate));
    // The phase advances by the pitch in force at each sample, so pitch changes never jump the wave.
    double phase = 0.0;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const double time = double(i) / sampleRate;
        const double step = cue.pitch.valueAt(time) / sampleRate;
        samples[i] = float(cue.gain.valueAt(time) * oscillator(cue.waveform, phase, step));
        phase += step;
        phase -= std::floor(phase);
    }
    return samples;
}

QByteArray toPcm16(const QList<float>& samples, int channelCount)
{
    QByteArray pcm(samples.size() * channelCount * qsizetype(sizeof(qint16)), Qt::Uninitialized);
    auto* out = reinterpret_cast<qint16*>(pcm.data());
    for (float sample : samples) {
        const auto value = qint16(qRound(qBound(-1.0f, sample, 1.0f) * std::numeric_limits<qint16>::max()));
        for (int channel = 0; channel < channelCount; ++channel)
            *out++ = value;
    }
    return pcm;
}
