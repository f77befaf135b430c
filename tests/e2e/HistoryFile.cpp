// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryFile.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Reads the events table of a SQLite file into HistoryEvent values. Each call opens and drops a
// connection of its own, so it sees the rows written up to then. Columns are taken by position, so
// the SELECT list and the indexes in events() must change together. momentOf keeps a NULL time
// apart from a stored 0, and breaks() filters what events() returns.
std::optional<qint64> momentOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional(value.toLongLong());
}

} // namespace

HistoryEvents HistoryFile::events() const
{
    HistoryEvents events;
    if (!QFileInfo::exists(m_path))
        return events;
    // Qt keeps connections by name for the whole process; a fresh name keeps this one from
    // replacing another.
    const QString connection = QUuid::createUuid().toString();
    {
        // The block ends the life of the database handle and the query before removeDatabase,
        // which needs both gone.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(m_path);
        // A lock held by the writer is waited on for up to 2000 ms before the query fails.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        QSqlQuery query(database);
        if (database.open() &&
            query.exec(QStringLiteral("SELECT kind, schedule_id, schedule_name, quick, started_at, planned_end_at, "
                                      "ended_at, outcome, reason, seconds_shown, times FROM events ORDER BY id"))) {
            while (query.next()) {
                HistoryEvent event;
                event.kind = HistoryEvent::kindFrom(query.value(0).toString()).value_or(HistoryEvent::Kind::Break);
                event.scheduleId = query.value(1).toString();
                event.scheduleName = query.value(2).toString();
                event.quick = query.value(3).toInt() != 0;
                event.startedAt = query.value(4).toLongLong();
                event.plannedEndAt = momentOf(query.value(5));
                event.endedAt = momentOf(query.value(6));
                event.outcome = HistoryEvent::outcomeFrom(query.value(7).toString());
                event.reason = HistoryEvent::reasonFrom(query.value(8).toString());
                event.secondsShown = momentOf(query.value(9));
                event.times = query.value(10).toInt();
                events.append(event);
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return events;
}

HistoryEvents HistoryFile::breaks() const
{
    HistoryEvents found;
    for (const HistoryEvent& event : events())
        if (event.kind == HistoryEvent::Kind::Break)
            found.append(event);
    return found;
}
