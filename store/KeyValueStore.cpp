// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/KeyValueStore.h"

#include "base/Clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutexLocker>

// Keeps the map in memory under one mutex and passes whole copies of it to the writer. The first
// read or write loads the file; each write also restarts a single-shot timer, which resubmits the
// map only if the last write failed. On quitting, save submits the map once more and waits for it.
KeyValueStore::KeyValueStore(QString filePath, const Clock& clock, QObject* parent)
    : QObject(parent), m_filePath(std::move(filePath)), m_clock(clock), m_writer(m_filePath)
{
    m_deferredSave.setSingleShot(true);
    m_deferredSave.setInterval(deferredSaveDelayMs);
    connect(&m_deferredSave, &QTimer::timeout, this, &KeyValueStore::retryFailedWrite);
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
        m_writer.submit(m_map);
    }
    // Also a retry: a write that failed is attempted again once the changes settle.
    m_deferredSave.start();
}

void KeyValueStore::save()
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_loaded)
            return;
        m_writer.submit(m_map);
    }
    // Flushed after the mutex is released, so readers and writers of the map are not held up by
    // the disk.
    m_writer.flush();
}

void KeyValueStore::flush()
{
    m_writer.flush();
}

void KeyValueStore::retryFailedWrite()
{
    QMutexLocker lock(&m_mutex);
    if (m_writer.lastWriteFailed())
        m_writer.submit(m_map);
}

void KeyValueStore::loadLocked()
{
    if (m_loaded)
        return;
    // Set before the file is opened, so loading is tried once whatever comes of it.
    m_loaded = true;
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return; // missing or unreadable: start empty
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        // With the clock at 5000 the copy's name ends in ".corrupt-5000". The writer makes the
        // copy just before it first replaces the file.
        m_writer.keepUnreadableFileAs(m_filePath + QStringLiteral(".corrupt-") + QString::number(m_clock.nowMs()));
        return;
    }
    m_map = document.object();
}
