// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistorySchema.h"

#include "history/HistoryLog.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <array>

namespace {

// One step: the statements that take a file from the version before to this one.
struct Step
{
    int version;
    const char* statements[4];
};

// Version 1. One table for everything that happens to a break, one row each:
// - kind 'break': a break that opened. started_at its start, planned_end_at its planned end, ended_at when its
//   windows went away (or the program quit, or found it after a crash), outcome completed | skipped | quit |
//   restored (cut short by a crash and reopened; the reopening has a row of its own) | interrupted (its end
//   passed while the program was not running, or its windows could not be shown again), seconds_shown how long
//   its windows were up (NULL when a crash hid it), quick 1 for a quick break.
// - kind 'postponed': put off from its notice or the tray. started_at the moment, planned_end_at the new time,
//   reason notice | tray.
// - kind 'natural': time away long enough to count as the break. started_at when the user left, ended_at the
//   return.
// - kind 'held': one row per stretch a due break was moved on minute by minute. started_at the first minute,
//   ended_at the last, times how often it moved, reason idle | locked | fullscreen | call.
// Moments are milliseconds since the epoch, UTC. The schedule's name is the one it had at the time.
constexpr std::array steps{
    Step{1,
         {"CREATE TABLE events ("
          " id INTEGER PRIMARY KEY,"
          " kind TEXT NOT NULL CHECK (kind IN ('break', 'postponed', 'natural', 'held')),"
          " schedule_id TEXT NOT NULL,"
          " schedule_name TEXT NOT NULL,"
          " quick INTEGER NOT NULL DEFAULT 0 CHECK (quick IN (0, 1)),"
          " started_at INTEGER NOT NULL,"
          " planned_end_at INTEGER,"
          " ended_at INTEGER,"
          " outcome TEXT CHECK (outcome IN ('completed', 'skipped', 'quit', 'restored', 'interrupted')),"
          " reason TEXT CHECK (reason IN ('notice', 'tray', 'idle', 'locked', 'fullscreen', 'call')),"
          " seconds_shown INTEGER,"
          " times INTEGER NOT NULL DEFAULT 1"
          ")",
          // The page asks for days and months; the pruning for what is old.
          "CREATE INDEX events_by_start ON events (started_at)", nullptr, nullptr}},
};
static_assert(steps.back().version == HistorySchema::latestVersion);

bool run(QSqlDatabase& database, const QString& statement)
{
    QSqlQuery query(database);
    if (query.exec(statement))
        return true;
    qCWarning(lcHistory).noquote() << "[History] Could not update the history's tables:" << query.lastError().text();
    return false;
}

bool apply(QSqlDatabase& database, const Step& step)
{
    if (!database.transaction())
        return false;
    for (const char* statement : step.statements) {
        if (statement && !run(database, QString::fromLatin1(statement))) {
            database.rollback();
            return false;
        }
    }
    if (!run(database, QStringLiteral("PRAGMA user_version = %1").arg(step.version))) {
        database.rollback();
        return false;
    }
    return database.commit();
}

} // namespace

int HistorySchema::versionOf(QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

HistorySchema::Migration HistorySchema::migrate(QSqlDatabase& database, int upTo)
{
    const int version = versionOf(database);
    if (version < 0)
        return Migration::Failed;
    if (version > latestVersion)
        return Migration::Newer;
    if (version >= upTo)
        return Migration::UpToDate;
    for (const Step& step : steps) {
        if (step.version <= version || step.version > upTo)
            continue;
        if (!apply(database, step))
            return Migration::Failed;
    }
    return Migration::Migrated;
}
