// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreFileWriter.h"

#include "store/PrettyJson.h"
#include "store/StoreLog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>

#include <utility>

namespace {

// Saves snapshots through a slot that holds one at a time: submit fills it, and the writer thread
// empties it and writes with the mutex released. Both conditions share that mutex, one waking the
// thread for work or for stopping, the other waking flush when a write ends. A write makes the
// folder, keeps an unreadable old file, then replaces the target, and a failure at any step leaves
// the later ones undone.
constexpr QFile::Permissions ownerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions ownerOnlyDirectory = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

bool ensureDirectory(const QString& filePath, QString* error)
{
    const QString directory = QFileInfo(filePath).absolutePath();
    if (QFileInfo::exists(directory))
        return true;
    if (!QDir().mkpath(directory)) {
        *error = QStringLiteral("cannot create %1").arg(directory);
        return false;
    }
    // Only a folder made here is narrowed to its owner; one that already existed keeps its
    // permissions.
    QFile::setPermissions(directory, ownerOnlyDirectory);
    return true;
}

bool keepUnreadableFile(const QString& filePath, const QString& copyPath, QString* error)
{
    if (!QFileInfo::exists(filePath))
        return true; // removed by hand meanwhile: nothing left to keep
    if (!QFile::copy(filePath, copyPath)) {
        // Refuse to overwrite what we could not keep; the next write tries again.
        *error = QStringLiteral("cannot keep unreadable store file as %1").arg(copyPath);
        return false;
    }
    qCWarning(lcStore).noquote() << "Store file was not valid JSON; kept it as" << copyPath;
    return true;
}

} // namespace

StoreFileWriter::StoreFileWriter(QString filePath) : m_filePath(std::move(filePath))
{
    // Started last, since run uses the mutex, the conditions and the flags at once.
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start();
}

StoreFileWriter::~StoreFileWriter()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_workArrived.wakeAll();
    }
    m_thread->wait();
}

void StoreFileWriter::submit(const QJsonObject& snapshot)
{
    QMutexLocker lock(&m_mutex);
    // Replaces a snapshot still waiting: if B and C arrive while A is being written, A and C reach
    // the file and B does not.
    m_pending = snapshot;
    m_workArrived.wakeAll();
}

void StoreFileWriter::flush()
{
    QMutexLocker lock(&m_mutex);
    // run empties the slot and sets m_writing under one hold of the mutex, so a snapshot in
    // between cannot be mistaken for finished work.
    while (m_pending || m_writing)
        m_workDone.wait(&m_mutex);
}

bool StoreFileWriter::lastWriteFailed()
{
    QMutexLocker lock(&m_mutex);
    return m_lastWriteFailed && !m_pending && !m_writing;
}

void StoreFileWriter::keepUnreadableFileAs(const QString& copyPath)
{
    QMutexLocker lock(&m_mutex);
    m_unreadableCopyPath = copyPath;
}

void StoreFileWriter::run()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_pending && !m_stopping)
            m_workArrived.wait(&m_mutex);
        if (!m_pending)
            return; // stopping, and everything is written
        const QJsonObject snapshot = *std::exchange(m_pending, std::nullopt);
        // A local copy, because write runs without the mutex and reports through it: empty
        // afterwards means the old file needs no more keeping.
        QString unreadableCopyPath = m_unreadableCopyPath;
        m_writing = true;
        lock.unlock();

        QString error;
        const bool written = write(snapshot, unreadableCopyPath, &error);
        if (!written)
            qCWarning(lcStore).noquote() << "Store write error:" << error;

        lock.relock();
        // Checked even when the write failed, as the copy may have been made before the failure;
        // otherwise the path stays for the next attempt.
        if (unreadableCopyPath.isEmpty())
            m_unreadableCopyPath.clear();
        m_writing = false;
        m_lastWriteFailed = !written;
        m_workDone.wakeAll();
    }
}

bool StoreFileWriter::write(const QJsonObject& snapshot, QString& unreadableCopyPath, QString* error) const
{
    if (!ensureDirectory(m_filePath, error))
        return false;
    if (!unreadableCopyPath.isEmpty()) {
        if (!keepUnreadableFile(m_filePath, unreadableCopyPath, error))
            return false;
        unreadableCopyPath.clear();
    }

    // QSaveFile writes a temporary file beside the target, syncs it and renames it over the
    // target, so a crash mid-save leaves the old file or the new one, never a torn one.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    file.setPermissions(ownerOnlyFile);
    // QSaveFile remembers a failed write, and commit then returns false and leaves the target
    // alone.
    file.write(toPrettyJson(snapshot));
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
