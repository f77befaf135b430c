// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/Cue.h"
#include "scheduler/CueGenerator.h"

#include <QTest>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstring>

// The chime and the digital beep, checked on the samples the generator renders.
class TestCueGenerator : public QObject
{
    Q_OBJECT

private slots:
    void lengths_data();
    void lengths();
    void peakLoudness_data();
    void peakLoudness();
    void loudnessCurve_data();
    void loudnessCurve();
    void pitch_data();
    void pitch();
    void volumeZeroStaysSilentThroughTheFade_data();
    void volumeZeroStaysSilentThroughTheFade();
    void chimeHasNoClicks();
    void pcm16_data();
    void pcm16();
};

namespace {

// Any name other than "digital" gives the chime.
Cue cueNamed(const QString& name, double volume)
{
    return name == QLatin1String("digital") ? Cue::digital(volume) : Cue::chime(volume);
}

// Rounds to the nearest sample, as a product that should be whole can land just below it in
// floating point and truncating would lose a sample.
qsizetype sampleIndex(double seconds, int sampleRate)
{
    return qsizetype(std::llround(seconds * sampleRate));
}

// Gives the largest absolute sample in a window that includes its start and excludes its end. The
// start must lie inside the cue, as only the end is limited to the sample count.
float peakBetween(const QList<float>& samples, int sampleRate, double from, double to)
{
    const auto begin = samples.begin() + sampleIndex(from, sampleRate);
    const auto end = samples.begin() + std::min(sampleIndex(to, sampleRate), samples.size());
    float peak = 0.0f;
    for (auto it = begin; it != end; ++it)
        peak = std::max(peak, std::abs(*it));
    return peak;
}

// The frequency from the upward zero crossings inside the window, each placed between its two
// samples by linear interpolation.
double pitchBetween(const QList<float>& samples, int sampleRate, double from, double to)
{
    QList<double> crossings;
    // Starts one sample in, so that the pair (i - 1, i) stays inside the window.
    for (qsizetype i = sampleIndex(from, sampleRate) + 1; i < sampleIndex(to, sampleRate); ++i) {
        // Counting from "zero or below" to "above zero" takes a sample of exactly zero once. For
        // samples -0.2 and 0.6 the crossing lies -0.2 / -0.8 = 0.25 of the way from the first to
        // the second.
        if (samples[i - 1] <= 0.0f && samples[i] > 0.0f)
            crossings << (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
    }
    // One crossing marks no full period. The 0 returned here fails any comparison with a real
    // pitch.
    if (crossings.size() < 2)
        return 0.0;
    // n crossings enclose n - 1 periods. At 48 kHz an 800 Hz tone has 60 samples per period, so 8
    // crossings span 420 samples and 7 * 48000 / 420 gives 800.
    return (crossings.size() - 1) * sampleRate / (crossings.last() - crossings.first());
}

} // namespace

void TestCueGenerator::lengths_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<qsizetype>("sampleCount");
    // The chime lasts 2.5 s and the digital beep 0.35 s, so the counts are 2.5 * 48000 = 120000
    // and 0.35 * 48000 = 16800. The 44.1 kHz rows show that the length in seconds does not depend
    // on the rate.
    QTest::newRow("chime, 48 kHz") << "chime" << 48'000 << qsizetype(120'000);
    QTest::newRow("chime, 44.1 kHz") << "chime" << 44'100 << qsizetype(110'250);
    QTest::newRow("digital, 48 kHz") << "digital" << 48'000 << qsizetype(16'800);
    QTest::newRow("digital, 44.1 kHz") << "digital" << 44'100 << qsizetype(15'435);
}

void TestCueGenerator::lengths()
{
    QFETCH(QString, cue);
    QFETCH(int, sampleRate);
    QFETCH(qsizetype, sampleCount);
    const QList<float> samples = renderCue(cueNamed(cue, 1.0), sampleRate);
    QCOMPARE(samples.size(), sampleCount);
    // It sounds up to its last moment, at the fade's floor.
    const double length = double(sampleCount) / sampleRate;
    // The last 10 ms hold several periods of either cue, so the peak comes close to the floor of
    // 0.001; 0.0009 leaves room for samples that miss the crest.
    QVERIFY(peakBetween(samples, sampleRate, length - 0.01, length) > 0.0009f);
}

void TestCueGenerator::peakLoudness_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("peakFrom");
    QTest::addColumn<double>("peakTo");
    // The chime peaks where its rise ends; the digital beep holds its peak from 0.01 s to 0.25 s.
    QTest::newRow("chime, full volume") << "chime" << 1.0 << 0.5 << 0.095 << 0.105;
    // The peak scales with the volume: the chime reaches half of it, the digital beep a fifth.
    QTest::newRow("chime, half volume") << "chime" << 0.5 << 0.25 << 0.095 << 0.105;
    QTest::newRow("chime, a fifth") << "chime" << 0.2 << 0.1 << 0.095 << 0.105;
    QTest::newRow("digital, full volume") << "digital" << 1.0 << 0.2 << 0.01 << 0.25;
    QTest::newRow("digital, half volume") << "digital" << 0.5 << 0.1 << 0.01 << 0.25;
}

void TestCueGenerator::peakLoudness()
{
    QFETCH(QString, cue);
    QFETCH(double, volume);
    QFETCH(double, peak);
    QFETCH(double, peakFrom);
    QFETCH(double, peakTo);
    const int rate = 48'000;
    const QList<float> samples = renderCue(cueNamed(cue, volume), rate);
    // 10 s is longer than both cues and is cut to their length, so this is the peak of the whole
    // cue.
    const float wholeCue = peakBetween(samples, rate, 0.0, 10.0);
    QVERIFY2(std::abs(wholeCue - peak) <= 0.005 * peak, qPrintable(QString::number(wholeCue)));
    // The loudest moment must also fall in the expected window; a right peak at the wrong time
    // would pass the check above.
    QVERIFY(std::abs(peakBetween(samples, rate, peakFrom, peakTo) - wholeCue) < 0.01 * peak);
}

void TestCueGenerator::loudnessCurve_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("gain");
    // Each window holds a full period of the pitch in force. Halfway through an exponential fade
    // the gain is the geometric mean of its ends; a linear fade would be near their average.
    QTest::newRow("chime, halfway up") << "chime" << 1.0 << 0.049 << 0.051 << 0.25;
    // The fade runs from 0.1 s to 2.0 s, so 1.05 s is its middle. The gain there is sqrt(0.5 *
    // 0.001), about 0.022, where a linear fade would still be near 0.25.
    QTest::newRow("chime, halfway down") << "chime" << 1.0 << 1.048 << 1.052 << std::sqrt(0.5 * 0.001);
    QTest::newRow("chime, halfway down at half volume") << "chime" << 0.5 << 1.048 << 1.052 << std::sqrt(0.25 * 0.001);
    // The window opens 4 ms before the fade ends, where the gain is about 1.3% above 0.001, inside
    // the 2% allowed.
    QTest::newRow("chime, at the fade's end") << "chime" << 1.0 << 1.996 << 2.0 << 0.001;
    QTest::newRow("chime, the floor") << "chime" << 1.0 << 2.2 << 2.5 << 0.001;
    QTest::newRow("digital, held") << "digital" << 1.0 << 0.24 << 0.25 << 0.2;
    // The fade runs from 0.25 s to 0.3 s, and in its middle the gain is sqrt(0.2 * 0.001), about
    // 0.014.
    QTest::newRow("digital, halfway down") << "digital" << 1.0 << 0.275 << 0.2755 << std::sqrt(0.2 * 0.001);
    QTest::newRow("digital, the floor") << "digital" << 1.0 << 0.31 << 0.35 << 0.001;
}

void TestCueGenerator::loudnessCurve()
{
    QFETCH(QString, cue);
    QFETCH(double, volume);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, gain);
    const int rate = 48'000;
    const float peak = peakBetween(renderCue(cueNamed(cue, volume), rate), rate, from, to);
    // The tolerance is relative, so the floor of 0.001 is checked as strictly as the peak of 0.5.
    QVERIFY2(std::abs(peak - gain) <= 0.02 * gain, qPrintable(QStringLiteral("%1 instead of %2").arg(peak).arg(gain)));
}

void TestCueGenerator::pitch_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("hertz");
    // The glide is already under way here, but after 10 ms the pitch has only dropped to about 597
    // Hz, within the 1% allowed.
    QTest::newRow("chime, start") << "chime" << 48'000 << 0.0 << 0.02 << 600.0;
    // Halfway through an exponential glide from 600 Hz to 300 Hz: 600 / sqrt(2), where a linear
    // glide would be at 450 Hz.
    QTest::newRow("chime, halfway through the glide") << "chime" << 48'000 << 0.74 << 0.76 << 600.0 / M_SQRT2;
    QTest::newRow("chime, glide's end") << "chime" << 48'000 << 1.5 << 1.6 << 300.0;
    // Zero crossings do not depend on loudness, so the pitch can be measured even at the floor.
    QTest::newRow("chime, fading out") << "chime" << 48'000 << 2.1 << 2.5 << 300.0;
    QTest::newRow("chime, 44.1 kHz") << "chime" << 44'100 << 1.5 << 1.6 << 300.0;
    // The pitch changes at 0.1 s and 0.2 s. The windows keep 5 ms away from both, so that no
    // period of the neighbouring step is counted.
    QTest::newRow("digital, first step") << "digital" << 48'000 << 0.005 << 0.095 << 800.0;
    QTest::newRow("digital, second step") << "digital" << 48'000 << 0.105 << 0.195 << 1200.0;
    QTest::newRow("digital, third step") << "digital" << 48'000 << 0.205 << 0.25 << 800.0;
    QTest::newRow("digital, fading out") << "digital" << 48'000 << 0.25 << 0.35 << 800.0;
    QTest::newRow("digital, 44.1 kHz") << "digital" << 44'100 << 0.105 << 0.195 << 1200.0;
}

void TestCueGenerator::pitch()
{
    QFETCH(QString, cue);
    QFETCH(int, sampleRate);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, hertz);
    const double measured = pitchBetween(renderCue(cueNamed(cue, 1.0), sampleRate), sampleRate, from, to);
    // At the middle of the glide 1% is about 4 Hz, enough to tell the expected 424 Hz from the 450
    // Hz of a linear glide.
    QVERIFY2(std::abs(measured - hertz) <= 0.01 * hertz,
             qPrintable(QStringLiteral("%1 Hz instead of %2 Hz").arg(measured).arg(hertz)));
}

void TestCueGenerator::volumeZeroStaysSilentThroughTheFade_data()
{
    QTest::addColumn<QString>("cue");
    QTest::addColumn<double>("fadeEnd");
    QTest::newRow("chime") << "chime" << 2.0;
    QTest::newRow("digital") << "digital" << 0.3;
}

void TestCueGenerator::volumeZeroStaysSilentThroughTheFade()
{
    QFETCH(QString, cue);
    QFETCH(double, fadeEnd);
    const int rate = 48'000;
    const QList<float> samples = renderCue(cueNamed(cue, 0.0), rate);
    // Makes sure that there are samples beyond the fade, 96000 of 120000 for the chime. Otherwise
    // the check below would say nothing about that stretch.
    QVERIFY(samples.size() > sampleIndex(fadeEnd, rate));
    // Volume 0 is silence from the first sample to the last, past the fade's end too.
    QVERIFY(std::all_of(samples.begin(), samples.end(), [](float sample) { return sample == 0.0f; }));
}

void TestCueGenerator::chimeHasNoClicks()
{
    // Between two samples a sine of at most 600 Hz under gain g moves by at most 2π · 600 / rate · g,
    // plus the change of g itself. Restarting the wave when the pitch changes would jump further.
    const int rate = 48'000;
    // The cue is kept, as its gain curve is needed again to work out the limit for each step.
    const Cue chime = Cue::chime(1.0);
    const QList<float> samples = renderCue(chime, rate);
    for (qsizetype i = 1; i < samples.size(); ++i) {
        const double gainBefore = chime.gain.valueAt(double(i - 1) / rate);
        const double gain = chime.gain.valueAt(double(i) / rate);
        // At the peak gain of 0.5 this allows about 0.0785 * 0.5 = 0.039 per sample. The larger of
        // the two gains is used, so the limit holds while the sound rises as well as while it
        // fades.
        const double limit = 2.0 * M_PI * 600.0 / rate * std::max(gain, gainBefore) + std::abs(gain - gainBefore);
        const double step = std::abs(samples[i] - samples[i - 1]);
        // The extra 1% and the 1e-6 absorb the rounding of float samples; the absolute part
        // matters where the limit itself is close to zero.
        QVERIFY2(step <= 1.01 * limit + 1e-6, qPrintable(QStringLiteral("%1 at sample %2").arg(step).arg(i)));
    }
}

void TestCueGenerator::pcm16_data()
{
    QTest::addColumn<QList<float>>("samples");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QList<qint16>>("pcm");
    // The scale is 32767 with rounding: 0.5 gives 16383.5 and so 16384. The lowest value is
    // -32767, not -32768, which keeps both directions alike.
    QTest::newRow("mono") << QList<float>{0.0f, 0.5f, -1.0f, 1.0f} << 1 << QList<qint16>{0, 16384, -32767, 32767};
    // The channels are interleaved, so each sample appears twice in a row before the next one.
    QTest::newRow("stereo repeats each sample")
        << QList<float>{0.25f, -0.25f} << 2 << QList<qint16>{8192, 8192, -8192, -8192};
    // Samples outside -1 to 1 stop at the limits; without that, 1.5 would not fit in 16 bits.
    QTest::newRow("clipped") << QList<float>{1.5f, -2.0f} << 1 << QList<qint16>{32767, -32767};
}

void TestCueGenerator::pcm16()
{
    QFETCH(QList<float>, samples);
    QFETCH(int, channels);
    QFETCH(QList<qint16>, pcm);
    const QByteArray bytes = toPcm16(samples, channels);
    // The size is checked first because the copy below takes its length from bytes, and decoded
    // has room only for the expected values.
    QCOMPARE(bytes.size(), pcm.size() * qsizetype(sizeof(qint16)));
    QList<qint16> decoded(pcm.size());
    // Copied instead of cast, since a byte array does not promise the alignment of qint16. The
    // values are read in the machine's own byte order.
    std::memcpy(decoded.data(), bytes.constData(), bytes.size());
    QCOMPARE(decoded, pcm);
}

// Rendering is plain arithmetic, so the tests run without any application object.
QTEST_APPLESS_MAIN(TestCueGenerator)
#include "tst_cuegenerator.moc"
