// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/KeyValueStore.h"

#include "model/Clock.h"
#include "store/PrettyJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>
#include <QSaveFile>

namespace {
constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerOnlyDirectory = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
} // namespace

KeyValueStore::KeyValueStore(QString filePath, const Clock& clock, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_clock(clock)
{
    m_deferredSave.setSingleShot(true);
    m_deferredSave.setInterval(deferredSaveDelayMs);
    connect(&m_deferredSave, &QTimer::timeout, this, &KeyValueStore::saveIfDirty);
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &KeyValueStore::save);
}

QJsonValue KeyValueStore::readStored(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    loadLocked();
    return m_map.value(key);
}

void KeyValueStore::writeStored(const QString& key, const QJsonValue& value)
{
    {
        QMutexLocker lock(&m_mutex);
        loadLocked();
        m_map.insert(key, value);
        m_dirty = true;
        saveLockedLoggingErrors();
    }
    // Also a retry: a save that failed above is attempted again once the writes settle.
    m_deferredSave.start();
}

void KeyValueStore::save()
{
    QMutexLocker lock(&m_mutex);
    if (m_loaded)
        saveLockedLoggingErrors();
}

void KeyValueStore::saveIfDirty()
{
    QMutexLocker lock(&m_mutex);
    if (m_dirty)
        saveLockedLoggingErrors();
}

void KeyValueStore::saveLockedLoggingErrors()
{
    QString error;
    if (!saveLocked(&error))
        qWarning().noquote() << "Store write error:" << error;
}

void KeyValueStore::loadLocked()
{
    if (m_loaded)
        return;
    m_loaded = true;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return; // missing or unreadable: start empty
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        m_fileIsCorrupt = true;
        return;
    }
    m_map = document.object();
}

bool KeyValueStore::saveLocked(QString* error)
{
    if (!ensureDirectoryLocked(error))
        return false;
    if (m_fileIsCorrupt && !keepCorruptFileLocked(error))
        return false;

    // QSaveFile writes a temporary file beside the target, syncs it and renames it over the
    // target, so a crash mid-save leaves the old file or the new one, never a torn one.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.setPermissions(ownerOnlyFile);
    file.write(toPrettyJson(m_map));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    m_dirty = false;
    return true;
}

bool KeyValueStore::ensureDirectoryLocked(QString* error) const
{
    const QString directory = QFileInfo(m_filePath).absolutePath();
    if (QFileInfo::exists(directory))
        return true;
    if (!QDir().mkpath(directory)) {
        *error = QStringLiteral("cannot create %1").arg(directory);
        return false;
    }
    QFile::setPermissions(directory, ownerOnlyDirectory);
    return true;
}

bool KeyValueStore::keepCorruptFileLocked(QString* error)
{
    if (!QFileInfo::exists(m_filePath)) {
        m_fileIsCorrupt = false; // removed by hand meanwhile: nothing left to keep
        return true;
    }
    const QString copyPath = m_filePath + QStringLiteral(".corrupt-") + QString::number(m_clock.nowMs());
    if (!QFile::copy(m_filePath, copyPath)) {
        // Refuse to overwrite what we could not keep; the next save tries again.
        *error = QStringLiteral("cannot keep unreadable store file as %1").arg(copyPath);
        return false;
    }
    qWarning().noquote() << "Store file was not valid JSON; kept it as" << copyPath;
    m_fileIsCorrupt = false;
    return true;
}
