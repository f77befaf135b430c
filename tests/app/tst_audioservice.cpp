// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "FakeNotices.h"
#include "TempStoreFile.h"
#include "app/AudioOutputModule.h"
#include "model/SettingsStore.h"
#include "scheduler/AudioOutput.h"
#include "scheduler/AudioService.h"
#include "scheduler/Cue.h"
#include "scheduler/CueGenerator.h"
#include "store/KeyValueStore.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// Renders every cue it is given and keeps the samples instead of playing them; fails on demand.
class CapturingOutput final : public AudioOutput
{
public:
    // Counts every attempt, failed ones included, so a test can tell "never opened" from "opened
    // and failed".
    bool open(QString* error) override
    {
        ++opens;
        if (openError.isEmpty())
            return true;
        *error = openError;
        return false;
    }
    void play(const Cue& cue, FailureHandler onFailure) override
    {
        // The samples are kept before the failure is reported, so a cue that breaks in playback
        // still counts as played. The failure handler runs inside this call, not later on the
        // event loop.
        played << renderCue(cue, rate);
        if (!playError.isEmpty())
            onFailure(playError);
    }

    static constexpr int rate = 48'000;
    int opens = 0;
    QList<QList<float>> played;
    QString openError;
    QString playError;
};

// The largest distance from zero, whichever the sign; 0 for an empty list.
float peakOf(const QList<float>& samples)
{
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::max(peak, std::abs(sample));
    return peak;
}

} // namespace

class TestAudioService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void playsTheChosenCue_data();
    void playsTheChosenCue();
    void switchedOffPlaysNothing_data();
    void switchedOffPlaysNothing();
    void settingsAreReadAtEachCue();
    void failuresAreLoggedAndTheServiceGoesOn_data();
    void failuresAreLoggedAndTheServiceGoesOn();
    void unlockOpensTheOutput();
    void unlockFailureIsLogged();
    void missingModuleIsReported();
    void realOutputWithoutAudioServerFailsAtOnce();

private:
    // One complete service on a store file and fakes of its own, built anew in each test so that
    // no setting carries over. The order of the members matters: each is built from those above
    // it, and audio, which refers to three of them, is destroyed first.
    struct Parts
    {
        Parts() : store(file.path(), clock), settings(store, [] { return false; }), audio(settings, notices, output) {}
        TempStoreFile file;
        FakeClock clock;
        KeyValueStore store;
        SettingsStore settings;
        FakeNotices notices;
        CapturingOutput output;
        AudioService audio;
    };
};

// Qt Test runs this once before the other tests, so the variable is set before any of them opens
// the real output.
void TestAudioService::initTestCase()
{
    // No audio server here, whatever runs on this machine: Qt's PulseAudio client then finds no
    // server and does not start one of its own.
    qputenv("PULSE_SERVER", "unix:/nonexistent/restova-test/native");
}

void TestAudioService::playsTheChosenCue_data()
{
    QTest::addColumn<QString>("soundType");
    QTest::addColumn<qsizetype>("cueSamples"); // 0: a notification instead
    // Cue lengths are checked in samples: 2.5 s at 48000 per second is 120000 for the chime, and
    // 0.35 s is 16800 for the digital sound.
    const qsizetype chime = qsizetype(2.5 * CapturingOutput::rate);
    const qsizetype digital = qsizetype(0.35 * CapturingOutput::rate);
    QTest::newRow("chime") << "chime" << chime;
    QTest::newRow("digital") << "digital" << digital;
    QTest::newRow("system") << "system" << qsizetype(0);
    // An unknown, wrongly capitalised or empty name is expected to give the chime, recognised by
    // its 120000 samples.
    QTest::newRow("any other value") << "bells" << chime;
    QTest::newRow("names are exact") << "Digital" << chime;
    QTest::newRow("empty") << "" << chime;
}

void TestAudioService::playsTheChosenCue()
{
    QFETCH(QString, soundType);
    QFETCH(qsizetype, cueSamples);
    // Any warning from here to the end of the test function fails it, so a cue that plays but also
    // complains does not pass.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Parts p;
    p.settings.updateSettings({{"soundType", soundType}});
    p.audio.playSound();
    // The system sound is a notification, so nothing may reach the output; for the other types it
    // is the other way round.
    if (cueSamples == 0) {
        QVERIFY(p.output.played.isEmpty());
        const QList<FakeNotices::Notice> expected{{"Restova", "Time for a break!"}};
        QCOMPARE(p.notices.shown(), expected);
    } else {
        QCOMPARE(p.output.played.size(), 1);
        QCOMPARE(p.output.played.first().size(), cueSamples);
        QVERIFY(p.notices.shown().isEmpty());
    }
}

void TestAudioService::switchedOffPlaysNothing_data()
{
    QTest::addColumn<QString>("soundType");
    QTest::newRow("chime") << "chime";
    QTest::newRow("digital") << "digital";
    QTest::newRow("system") << "system";
}

void TestAudioService::switchedOffPlaysNothing()
{
    QFETCH(QString, soundType);
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Parts p;
    p.settings.updateSettings({{"soundEnabled", false}, {"soundType", soundType}});
    p.audio.playSound();
    // Stricter than finding no samples: with sound off, the output must not even be opened.
    QCOMPARE(p.output.opens, 0);
    QVERIFY(p.output.played.isEmpty());
    QVERIFY(p.notices.shown().isEmpty());
}

// Plays four cues through one service with a settings change before each, which shows that neither
// type nor volume is remembered from an earlier cue.
void TestAudioService::settingsAreReadAtEachCue()
{
    Parts p;
    p.settings.updateSettings({{"soundType", "chime"}, {"soundVolume", 100}});
    p.audio.playSound();
    // Only the volume is given, so the type stays "chime" from the update before.
    p.settings.updateSettings({{"soundVolume", 20}});
    p.audio.playSound();
    p.settings.updateSettings({{"soundType", "digital"}, {"soundVolume", 40}});
    p.audio.playSound();
    p.settings.updateSettings({{"soundVolume", 0}});
    p.audio.playSound();

    QCOMPARE(p.output.played.size(), 4);
    // The output is opened for each cue, the silent one at volume 0 included.
    QCOMPARE(p.output.opens, 4);
    const QList<float> peaks{peakOf(p.output.played[0]), peakOf(p.output.played[1]), peakOf(p.output.played[2]),
                             peakOf(p.output.played[3])};
    // Peaks follow the volume in proportion. The chime reaches 0.5 at 100, so 0.1 at 20; the
    // digital sound's 0.08 at 40 corresponds to 0.2 at full volume.
    const QList<float> expected{0.5f, 0.1f, 0.08f, 0.0f};
    // The tolerance is 2 percent of the expected peak: 0.49 to 0.51 for the first cue, but none
    // for the last, whose samples must all be exactly 0.
    for (qsizetype i = 0; i < peaks.size(); ++i)
        QVERIFY2(std::abs(peaks[i] - expected[i]) <= 0.02f * expected[i],
                 qPrintable(QStringLiteral("cue %1 peaks at %2").arg(i).arg(peaks[i])));
    // The length, 16800 samples, confirms that the third cue was the digital sound and not a
    // quieter chime.
    QCOMPARE(p.output.played[2].size(), qsizetype(0.35 * CapturingOutput::rate));
}

// Each row breaks one step with the error "broken", which is why every expected warning ends in
// that word. The start of the warning depends on the sound type, not on the step that failed.
void TestAudioService::failuresAreLoggedAndTheServiceGoesOn_data()
{
    QTest::addColumn<QString>("soundType");
    QTest::addColumn<QString>("failingStep"); // "open", "play" or "notify"
    QTest::addColumn<QString>("warning");
    QTest::newRow("chime, no output") << "chime"
                                      << "open"
                                      << "[AudioService] Failed to play chime broken";
    QTest::newRow("chime, playback broke") << "chime"
                                           << "play"
                                           << "[AudioService] Failed to play chime broken";
    QTest::newRow("digital, no output") << "digital"
                                        << "open"
                                        << "[AudioService] Failed to play digital sound broken";
    QTest::newRow("digital, playback broke") << "digital"
                                             << "play"
                                             << "[AudioService] Failed to play digital sound broken";
    QTest::newRow("system, no notification daemon") << "system"
                                                    << "notify"
                                                    << "[AudioService] Failed to play system sound broken";
}

void TestAudioService::failuresAreLoggedAndTheServiceGoesOn()
{
    QFETCH(QString, soundType);
    QFETCH(QString, failingStep);
    QFETCH(QString, warning);
    const QString error = QStringLiteral("broken");
    Parts p;
    p.settings.updateSettings({{"soundType", soundType}});
    if (failingStep == QLatin1String("open"))
        p.output.openError = error;
    else if (failingStep == QLatin1String("play"))
        p.output.playError = error;
    else
        p.notices.setError(error);

    // Announced before the cue is played. Qt Test also fails the test if the message never comes,
    // so this line checks that the warning is logged.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    p.audio.playSound();
    // The desktop answers a notification later, on the event loop.
    QCoreApplication::processEvents();

    // Nothing is left broken: once the cause is gone, the next cue plays.
    p.output.openError.clear();
    p.output.playError.clear();
    p.notices.setError({});
    // Set only now, after the expected warning has passed: the second cue must play without one.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Compared with a count taken beforehand because the first cue may have left a trace: in the
    // "playback broke" rows its samples were kept, so played goes from 1 to 2.
    const qsizetype cuesBefore = p.output.played.size() + p.notices.shown().size();
    p.audio.playSound();
    // Lets a late answer to the notification arrive while warnings still fail the test.
    QCoreApplication::processEvents();
    QCOMPARE(p.output.played.size() + p.notices.shown().size(), cuesBefore + 1);
}

// Unlocking opens the output once and plays nothing through it.
void TestAudioService::unlockOpensTheOutput()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    Parts p;
    p.audio.unlock();
    QCOMPARE(p.output.opens, 1);
    QVERIFY(p.output.played.isEmpty());
}

void TestAudioService::unlockFailureIsLogged()
{
    Parts p;
    p.output.openError = QStringLiteral("no device");
    // The text must match in full, the output's own error at its end included.
    QTest::ignoreMessage(QtWarningMsg, "Failed to unlock audio context no device");
    p.audio.unlock();
    QVERIFY(p.output.played.isEmpty());
}

void TestAudioService::missingModuleIsReported()
{
    // The only folder the module is searched for in does not exist, so open has to fail while
    // loading.
    AudioOutputModule output({QStringLiteral(RESTOVA_BUILD_DIR "/no-such-folder")});
    QString error;
    QVERIFY(!output.open(&error));
    QVERIFY2(error.startsWith(QLatin1String("the audio module could not be loaded: ")), qPrintable(error));

    // Through the service: the chime's warning carries the reason, and nothing is played.
    Parts p;
    // A second service on the same settings and notices, with the real module in place of the
    // capturing output.
    AudioService audio(p.settings, p.notices, output);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^\\[AudioService\\] Failed to play chime .*audio module could not be loaded")));
    audio.playSound();
    // A chime that cannot be played is not replaced by a notification.
    QVERIFY(p.notices.shown().isEmpty());
}

void TestAudioService::realOutputWithoutAudioServerFailsAtOnce()
{
    // The module the program loads, from the build; its own error, not a loading one, says it was reached.
    AudioOutputModule output({QStringLiteral(RESTOVA_BUILD_DIR)});
    QString error;
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(!output.open(&error));
    // The time is printed for whoever reads the log; no limit is checked.
    qInfo("Opening the output without an audio server took %.1f ms", elapsed.nsecsElapsed() / 1e6);
    QVERIFY(!error.isEmpty());
    // Loading errors contain "audio module", as the test above expects, so an error without these
    // words came from the output itself.
    QVERIFY2(!error.contains(QLatin1String("audio module")), qPrintable(error));

    // Through the service: the chime's warning, and no notification in its place.
    Parts p;
    AudioService audio(p.settings, p.notices, output);
    // The ".+" asks for some reason after the fixed text but leaves its wording open, as it comes
    // from the real output.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^\\[AudioService\\] Failed to play chime .+")));
    elapsed.restart();
    audio.playSound();
    qInfo("A chime without an audio server returned after %.1f ms", elapsed.nsecsElapsed() / 1e6);
    QVERIFY(p.notices.shown().isEmpty());
}

// Runs the tests with a QCoreApplication, which gives processEvents an event loop without needing
// a display.
QTEST_GUILESS_MAIN(TestAudioService)
#include "tst_audioservice.moc"
