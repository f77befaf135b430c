// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryWorker.h"

#include "history/HistoryCsv.h"
#include "history/HistoryLog.h"

#include <QFileInfo>
#include <QSaveFile>

// Keeps the break history on disk: events go in one at a time, a period of them is read back, and
// the whole history can be exported or deleted. New events pass through m_pending, which holds on
// to rows whose insert failed until a later record() gets them written. Reads and exports see only
// what the database holds, not the waiting rows. The database object is made on first need; after
// close() the next call that needs it makes a new one.
HistoryWorker::HistoryWorker(const QString& path) : m_path(path) {}

HistoryWorker::~HistoryWorker() = default;

HistoryDatabase& HistoryWorker::database()
{
    // Made on the worker's thread, which the connection then belongs to.
    if (!m_database)
        m_database = std::make_unique<HistoryDatabase>(m_path);
    return *m_database;
}

bool HistoryWorker::record(const HistoryEvent& event, qint64 now)
{
    // Checked before the append, so the list never grows past the limit: with 1000 rows waiting,
    // the oldest goes and the new one makes it 1000 again.
    if (m_pending.size() >= pendingLimit) {
        qCWarning(lcHistory).noquote() << "[History] Too many rows waiting; the oldest is dropped:"
                                       << m_pending.first().scheduleName;
        m_pending.removeFirst();
    }
    m_pending.append(event);
    // Written from the front, and a row leaves the list only after its insert succeeded. A failure
    // therefore keeps that row and all behind it, in their order.
    while (!m_pending.isEmpty()) {
        if (!database().insert(m_pending.first(), now))
            return false;
        m_pending.removeFirst();
    }
    return true;
}

bool HistoryWorker::hasNoFile() const
{
    // Tests m_database itself, because database() would create the object.
    return !(m_database && m_database->isOpen()) && !QFileInfo::exists(m_path);
}

std::optional<HistoryEvents> HistoryWorker::fetch(const HistorySummary::Period& period, qint64 now)
{
    if (hasNoFile())
        return HistoryEvents();
    if (!database().open(now))
        return std::nullopt;
    // Only the streak reads the days before recentFrom, so the due breaks are enough for that
    // stretch. The recent days are read in full and appended after it.
    std::optional<HistoryEvents> events =
        database().eventsBetween(period.from, period.recentFrom, HistoryDatabase::Detail::DueBreaks);
    std::optional<HistoryEvents> recent = database().eventsBetween(period.recentFrom, period.to);
    if (!events || !recent)
        return std::nullopt;
    events->append(std::move(*recent));
    return events;
}

bool HistoryWorker::exportCsv(const QString& path, qint64 now)
{
    HistoryEvents events;
    // The events are gathered before the target is opened, so a failed read leaves an earlier
    // export untouched. With no database file, the export is written with no events.
    if (!hasNoFile() && (!database().open(now) ||
                         !database().forEachEvent([&events](const HistoryEvent& event) { events.append(event); })))
        return false;
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(); a failure before that leaves the old file as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || !writeHistoryCsv(file, events) || !file.commit()) {
        qCWarning(lcHistory).noquote() << "[History] Could not export the history to" << path << ":"
                                       << file.errorString();
        return false;
    }
    qCInfo(lcHistory).noquote() << "[History] Exported" << events.size() << "events to" << path;
    return true;
}

bool HistoryWorker::deleteHistory()
{
    // Otherwise the next record() would write rows from before the deletion into the new history.
    m_pending.clear();
    const bool removed = database().removeFiles();
    if (removed)
        qCInfo(lcHistory) << "[History] The history was deleted.";
    return removed;
}

void HistoryWorker::close()
{
    m_database.reset();
}
