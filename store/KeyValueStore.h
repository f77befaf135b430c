// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/StoreFileWriter.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QObject>
#include <QTimer>

class Clock;

// Everything Restova remembers, as one JSON object in one file. One instance per file and process;
// every window reads and writes the same map. Neither readStored nor writeStored ever fails
// towards its caller: problems are logged and the program carries on with what it has in memory.
// The map is the truth; the file follows it from a writer thread, so no caller waits for the disk.
class KeyValueStore : public QObject
{
    Q_OBJECT

public:
    static constexpr auto fileName = "restova_store.json";
    static constexpr int deferredSaveDelayMs = 100;

    KeyValueStore(QString filePath, const Clock& clock, QObject* parent = nullptr);

    // The stored value, or an undefined value when the key is absent.
    QJsonValue readStored(const QString& key);
    // Sets the key and hands the whole map to the writer; returns without waiting for the disk.
    void writeStored(const QString& key, const QJsonValue& value);
    // Writes the whole map, if it was ever loaded, and waits until it is on disk.
    void save();
    // Waits until every write handed over so far is on disk or has failed.
    void flush();

    QString filePath() const { return m_filePath; }

private:
    void loadLocked();
    void retryFailedWrite();

    const QString m_filePath;
    const Clock& m_clock;
    QMutex m_mutex;
    QJsonObject m_map;
    bool m_loaded = false;
    QTimer m_deferredSave;
    StoreFileWriter m_writer;
};
