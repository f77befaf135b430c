// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QTimer>

class Clock;

// Everything Restova remembers, as one JSON object in one file. One instance per file and process;
// every window reads and writes the same map. Neither readStored nor writeStored ever fails
// towards its caller: problems are logged and the program carries on with what it has in memory.
class KeyValueStore : public QObject
{
    Q_OBJECT

public:
    static constexpr auto fileName = "restova_store.json";
    static constexpr int deferredSaveDelayMs = 100;

    KeyValueStore(QString filePath, const Clock& clock, QObject* parent = nullptr);

    // The stored value, or an undefined value when the key is absent.
    QJsonValue readStored(const QString& key);
    // Sets the key and saves the file before returning.
    void writeStored(const QString& key, const QJsonValue& value);
    // Writes the whole map now, if it was ever loaded.
    void save();

    QString filePath() const { return m_filePath; }

private:
    void loadLocked();
    bool saveLocked(QString* error);
    void saveLockedLoggingErrors();
    bool ensureDirectoryLocked(QString* error) const;
    bool keepCorruptFileLocked(QString* error);
    void saveIfDirty();

    const QString m_filePath;
    const Clock& m_clock;
    QMutex m_mutex;
    QJsonObject m_map;
    bool m_loaded = false;
    // The map holds changes that are not in the file yet.
    bool m_dirty = false;
    // The file on disk could not be parsed; it is kept aside before it is first replaced.
    bool m_fileIsCorrupt = false;
    QTimer m_deferredSave;
};
