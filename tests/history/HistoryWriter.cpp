// SPDX-License-Identifier: GPL-3.0-or-later
// Another process at the history's file, for the tests:
//   history_writer insert <file> <now> <first>  writes breaks numbered first, first + 1, ... until it is killed,
//     each one's number printed once its insert returned; "open" once the file is open.
//   history_writer lock <file> exclusive|write  holds the file until its standard input closes; "locked" once
//     held. Exclusive keeps every other connection out; write lets others read but not write.
//   history_writer open <file> <now> <bytes>  opens the file with SQLite's memory held to that many bytes, a
//     ceiling for the whole process that cannot be lifted again; "opened" or "not opened".
#include "history/HistoryDatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

// The break numbered `sequence` starts `sequence` milliseconds after `origin`.
int insertForever(const QString& path, qint64 now, qint64 first)
{
    HistoryDatabase database(path);
    if (!database.open(now))
        return 3;
    std::puts("open");
    std::fflush(stdout);
    const qint64 origin = now - qint64(365) * 24 * 3600 * 1000;
    HistoryEvent event;
    event.kind = HistoryEvent::Kind::Break;
    event.scheduleId = QStringLiteral("eye-rest");
    event.scheduleName = QStringLiteral("Eye Rest");
    event.outcome = HistoryEvent::Outcome::Completed;
    event.secondsShown = 20;
    for (qint64 sequence = first;; ++sequence) {
        event.startedAt = origin + sequence;
        event.plannedEndAt = event.startedAt + 20'000;
        event.endedAt = event.plannedEndAt;
        if (!database.insert(event, now))
            return 4;
        std::printf("%lld\n", static_cast<long long>(sequence));
        std::fflush(stdout);
    }
}

int holdLocked(const QString& path, const QString& mode)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    database.setDatabaseName(path);
    if (!database.open())
        return 3;
    QSqlQuery query(database);
    const bool exclusive = mode == QLatin1String("exclusive");
    if ((exclusive && !query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"))) ||
        !query.exec(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE"))) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return 4;
    }
    std::puts("locked");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    query.exec(QStringLiteral("ROLLBACK"));
    return 0;
}

int openWithin(const QString& path, qint64 now, qint64 bytes)
{
    {
        QSqlDatabase control = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("control"));
        control.setDatabaseName(QStringLiteral(":memory:"));
        if (!control.open() || !QSqlQuery(control).exec(QStringLiteral("PRAGMA hard_heap_limit = %1").arg(bytes)))
            return 3;
    }
    HistoryDatabase database(path);
    std::puts(database.open(now) ? "opened" : "not opened");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("insert"))
        return insertForever(arguments.at(2), arguments.at(3).toLongLong(), arguments.at(4).toLongLong());
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("lock"))
        return holdLocked(arguments.at(2), arguments.at(3));
    if (arguments.size() == 5 && arguments.at(1) == QLatin1String("open"))
        return openWithin(arguments.at(2), arguments.at(3).toLongLong(), arguments.at(4).toLongLong());
    std::fputs("usage: history_writer insert <file> <now> <first> | lock <file> exclusive|write | "
               "open <file> <now> <bytes>\n",
               stderr);
    return 2;
}
