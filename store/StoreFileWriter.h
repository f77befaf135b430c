// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QThread;

// Writes whole snapshots of the store to its file on a thread of its own, so no caller waits for the
// disk. Snapshots are written in the order given; one that is still waiting when a newer one comes is
// dropped, since the newer one holds the whole map too.
class StoreFileWriter
{
public:
    explicit StoreFileWriter(QString filePath);
    // Writes what is still waiting, then ends the thread.
    ~StoreFileWriter();

    StoreFileWriter(const StoreFileWriter&) = delete;
    StoreFileWriter& operator=(const StoreFileWriter&) = delete;

    void submit(const QJsonObject& snapshot);
    // Returns once every snapshot submitted so far is written or has failed.
    void flush();
    // The latest write failed and nothing newer is waiting or being written.
    bool lastWriteFailed();
    // The file could not be parsed when it was loaded: before it is first replaced, it is copied here.
    void keepUnreadableFileAs(const QString& copyPath);

private:
    void run();
    bool write(const QJsonObject& snapshot, QString& unreadableCopyPath, QString* error) const;

    const QString m_filePath;
    QMutex m_mutex;
    QWaitCondition m_workArrived;
    QWaitCondition m_workDone;
    std::optional<QJsonObject> m_pending;
    bool m_writing = false;
    bool m_stopping = false;
    bool m_lastWriteFailed = false;
    QString m_unreadableCopyPath;
    std::unique_ptr<QThread> m_thread;
};
