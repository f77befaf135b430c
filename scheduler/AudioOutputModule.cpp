// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/AudioOutputModule.h"

#include <QDir>

AudioOutputModule::AudioOutputModule(QStringList folders) : m_folders(std::move(folders)) {}

// The output goes before the module would; the module itself stays mapped until the process ends.
AudioOutputModule::~AudioOutputModule() = default;

bool AudioOutputModule::load(QString* error)
{
    QStringList failures;
    for (const QString& folder : std::as_const(m_folders)) {
        QLibrary library(QDir(folder).filePath(QString::fromLatin1(fileBaseName)));
        const auto factory = reinterpret_cast<Factory>(library.resolve(factoryName));
        if (factory) {
            m_output.reset(factory());
            return true;
        }
        failures.append(library.errorString());
    }
    *error = QStringLiteral("the audio module could not be loaded: %1").arg(failures.join(QStringLiteral("; ")));
    return false;
}

bool AudioOutputModule::open(QString* error)
{
    // Tried again at every cue until it loads, so a module installed meanwhile is found.
    if (!m_output && !load(error))
        return false;
    return m_output->open(error);
}

void AudioOutputModule::play(const Cue& cue, FailureHandler onFailure)
{
    if (!m_output) {
        onFailure(QStringLiteral("the audio module is not loaded"));
        return;
    }
    m_output->play(cue, std::move(onFailure));
}
