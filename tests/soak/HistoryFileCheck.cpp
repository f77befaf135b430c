// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryFileCheck.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

std::optional<qint64> momentOf(const QVariant& value)
{
    // A NULL column has to stay apart from 0, since toLongLong() would turn both into 0 and hide a
    // missing moment.
    return value.isNull() ? std::nullopt : std::optional(value.toLongLong());
}

} // namespace

HistoryFileCheck::HistoryFileCheck(QString path, QStringList scheduleIds, qint64 from, qint64 to)
    : m_path(std::move(path)), m_scheduleIds(std::move(scheduleIds)), m_from(from), m_to(to)
{
}

void HistoryFileCheck::run()
{
    // Cleared first, so the check can be run again and again on a growing file without old
    // findings piling up.
    m_problems.clear();
    m_events.clear();
    // Made at the first event: before it, an empty history.
    if (!QFileInfo::exists(m_path))
        return;
    // Qt keeps database connections by name for the whole process, so a fresh name cannot replace
    // the connection the program itself has open.
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(m_path);
        // The program may be writing at this moment; a locked file is waited for, up to 5 seconds,
        // before the read fails.
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!database.open()) {
            m_problems.append(QStringLiteral("the history cannot be opened: ") + database.lastError().text());
        } else {
            QSqlQuery integrity(database);
            QStringList verdict;
            if (integrity.exec(QStringLiteral("PRAGMA integrity_check"))) {
                while (integrity.next())
                    verdict.append(integrity.value(0).toString());
            }
            // A sound file yields the single row "ok". If the check itself could not run, the
            // verdict is empty and the query's error is reported instead.
            if (verdict != QStringList{QStringLiteral("ok")})
                m_problems.append(
                    QStringLiteral("the history fails its integrity check: ") +
                    (verdict.isEmpty() ? integrity.lastError().text() : verdict.join(QStringLiteral("; "))));
            QSqlQuery rows(database);
            // checkRow() reads the columns by position, so their order here and the indexes there
            // must change together. Ordering by id gives the rows oldest first.
            if (!rows.exec(QStringLiteral("SELECT kind, schedule_id, schedule_name, quick, started_at, planned_end_at, "
                                          "ended_at, outcome, reason, seconds_shown, times FROM events ORDER BY id")))
                m_problems.append(QStringLiteral("the history's rows cannot be read: ") + rows.lastError().text());
            while (rows.next())
                checkRow(rows);
        }
    }
    // Only after the block above has ended: Qt requires the database object and its queries to be
    // gone before their connection is removed.
    QSqlDatabase::removeDatabase(connection);
}

// Gathers everything wrong with one row into a single problem. The row is kept in the events
// either way.
void HistoryFileCheck::checkRow(const QSqlQuery& row)
{
    using Kind = HistoryEvent::Kind;
    HistoryEvent event;
    QStringList wrong;
    const std::optional<Kind> kind = HistoryEvent::kindFrom(row.value(0).toString());
    if (!kind)
        wrong.append(QStringLiteral("an unknown kind"));
    // A row of unknown kind is judged further as a break, so its other columns are still checked
    // and may add complaints of their own.
    event.kind = kind.value_or(Kind::Break);
    event.scheduleId = row.value(1).toString();
    event.scheduleName = row.value(2).toString();
    event.quick = row.value(3).toInt() != 0;
    event.startedAt = row.value(4).toLongLong();
    event.plannedEndAt = momentOf(row.value(5));
    event.endedAt = momentOf(row.value(6));
    // An outcome or reason that is missing or not recognised becomes an empty optional, which the
    // rules for each kind below test for.
    event.outcome = HistoryEvent::outcomeFrom(row.value(7).toString());
    event.reason = HistoryEvent::reasonFrom(row.value(8).toString());
    event.secondsShown = momentOf(row.value(9));
    event.times = row.value(10).toInt();

    if (!m_scheduleIds.contains(event.scheduleId) || event.scheduleName.isEmpty())
        wrong.append(QStringLiteral("an unknown schedule"));
    // Both limits belong to the range: a start exactly at either one is accepted.
    if (event.startedAt < m_from || event.startedAt > m_to)
        wrong.append(QStringLiteral("a start outside the day so far"));
    if (event.endedAt && *event.endedAt < event.startedAt)
        wrong.append(QStringLiteral("an end before its start"));
    if (event.times < 1)
        wrong.append(QStringLiteral("no times"));
    switch (event.kind) {
    case Kind::Break:
        if (!event.outcome)
            wrong.append(QStringLiteral("no known outcome"));
        // The planned end must lie strictly after the start. The real end is not compared with it,
        // so a break may end early or late.
        if (!event.endedAt || !event.plannedEndAt || *event.plannedEndAt <= event.startedAt)
            wrong.append(QStringLiteral("no end or planned end after its start"));
        // Times are in milliseconds and the time shown in whole seconds, so one second of slack is
        // allowed. For a break of 9,500 ms the limit is 10,500: 10 seconds shown pass, 11 do not.
        if (event.secondsShown && event.endedAt &&
            (*event.secondsShown < 0 || *event.secondsShown * 1000 > *event.endedAt - event.startedAt + 1000))
            wrong.append(QStringLiteral("longer shown than it lasted"));
        break;
    case Kind::Postponed:
        // For a postponed break the planned end column holds the new time, which must come after
        // the moment of postponing.
        if (!event.reason || !event.plannedEndAt || *event.plannedEndAt <= event.startedAt)
            wrong.append(QStringLiteral("no known reason or new time after the moment"));
        break;
    case Kind::Held:
        if (!event.reason || !event.endedAt)
            wrong.append(QStringLiteral("no known reason or end"));
        break;
    case Kind::NaturalBreak:
        if (!event.endedAt)
            wrong.append(QStringLiteral("no return"));
        break;
    }
    // The number is the row's place in this reading, counted from 1, not its id: after two rows
    // have been read, the next is row 3.
    if (!wrong.isEmpty())
        m_problems.append(QStringLiteral("the history's row %1 has %2")
                              .arg(m_events.size() + 1)
                              .arg(wrong.join(QStringLiteral(", "))));
    m_events.append(event);
}
