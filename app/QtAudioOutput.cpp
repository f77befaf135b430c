// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtAudioOutput.h"

#include "scheduler/Cue.h"
#include "scheduler/CueGenerator.h"
#include "scheduler/SchedulerLog.h"

#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

namespace {

QString errorText(QAudio::Error error)
{
    switch (error) {
    case QAudio::NoError:
        break;
    case QAudio::OpenError:
        return QStringLiteral("the audio device could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the audio device could not be written to");
    case QAudio::UnderrunError:
        return QStringLiteral("the audio device ran out of samples");
    case QAudio::FatalError:
        return QStringLiteral("the audio device failed");
    }
    return {};
}

void releaseAfter(QAudioSink* sink, int delayMs)
{
    QTimer::singleShot(delayMs, sink, [sink] {
        sink->stop();
        sink->deleteLater();
    });
}

// On the audio thread: one sink for one cue, freed once the cue has played out.
void startStream(QObject* owner, const QAudioDevice& device, const QAudioFormat& format, const Cue& cue,
                 const AudioOutput::FailureHandler& fail)
{
    auto* sink = new QAudioSink(device, format, owner);
    auto* buffer = new QBuffer(sink);
    buffer->setData(toPcm16(renderCue(cue, format.sampleRate()), format.channelCount()));
    buffer->open(QIODevice::ReadOnly);

    // Without a server Qt reports the failure right after start() and sends no state change.
    sink->start(buffer);
    if (sink->error() != QAudio::NoError) {
        fail(errorText(sink->error()));
        delete sink;
        return;
    }
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink, fail](QAudio::State state) {
        if (state == QAudio::IdleState) {
            // Every sample has been handed over: idle here is the cue's end, not a fault.
            releaseAfter(sink, QtAudioOutput::drainMarginMs);
        } else if (state == QAudio::StoppedState && sink->error() != QAudio::NoError) {
            fail(errorText(sink->error()));
            sink->deleteLater();
        }
    });
    releaseAfter(sink, int(cue.lengthSeconds * 1000) + QtAudioOutput::stallLimitMs);
}

} // namespace

QtAudioOutput::QtAudioOutput(QObject* parent)
    : QObject(parent), m_thread(std::make_unique<QThread>()), m_streams(new QObject)
{
    m_thread->setObjectName(QStringLiteral("Restova audio"));
    m_streams->moveToThread(m_thread.get());
    connect(m_thread.get(), &QThread::finished, m_streams, &QObject::deleteLater);
    m_thread->start();
}

QtAudioOutput::~QtAudioOutput()
{
    m_thread->quit();
    if (!m_thread->wait(shutdownWaitMs)) {
        // Stuck in the audio server: such a thread can be neither stopped nor destroyed, and the
        // program is ending, so it is left to the operating system.
        qCWarning(lcAudio, "The audio thread did not stop; leaving it behind");
        m_thread.release();
    }
}

bool QtAudioOutput::open(QString* error)
{
    // Asked again before every cue, so a cue follows the device the user has just switched to.
    m_device = QMediaDevices::defaultAudioOutput();
    if (m_device.isNull()) {
        *error = QStringLiteral("there is no audio output device");
        return false;
    }
    m_format = m_device.preferredFormat();
    m_format.setSampleFormat(QAudioFormat::Int16);
    // Mono where the device takes it; otherwise the same samples go to each of its channels.
    QAudioFormat mono = m_format;
    mono.setChannelCount(1);
    if (m_device.isFormatSupported(mono))
        m_format = mono;
    if (!m_device.isFormatSupported(m_format)) {
        *error = QStringLiteral("the audio device takes no 16-bit samples");
        return false;
    }
    return true;
}

void QtAudioOutput::play(const Cue& cue, FailureHandler onFailure)
{
    // Failures travel back to this object's thread, the one that asked for the cue.
    auto fail = [this, onFailure = std::move(onFailure)](const QString& error) {
        QMetaObject::invokeMethod(
            this, [onFailure, error] { onFailure(error); }, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(
        m_streams,
        [owner = m_streams, device = m_device, format = m_format, cue, fail] {
            startStream(owner, device, format, cue, fail);
        },
        Qt::QueuedConnection);
}

// The entry of the playback module.
extern "C" Q_DECL_EXPORT AudioOutput* restovaCreateAudioOutput()
{
    return new QtAudioOutput;
}
