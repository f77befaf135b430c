// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AudioOutputModule.h"

#include "base/ModuleEntry.h"

AudioOutputModule::AudioOutputModule(QStringList folders) : m_folders(std::move(folders)) {}

// The output goes before the module would; the module itself stays mapped until the process ends.
AudioOutputModule::~AudioOutputModule() = default;

bool AudioOutputModule::load(QString* error)
{
    QString failures;
    const auto factory = reinterpret_cast<Factory>(
        resolveModuleEntry(m_folders, QString::fromLatin1(fileBaseName), factoryName, &failures));
    if (!factory) {
        *error = QStringLiteral("the audio module could not be loaded: %1").arg(failures);
        return false;
    }
    m_output.reset(factory());
    return true;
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
