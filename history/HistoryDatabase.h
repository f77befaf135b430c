// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// The history's SQLite file, opened, checked and brought up to date. Used from one thread only, the one that
// made it (Qt's rule for a database connection).
class HistoryDatabase
{
public:
    // Rows that started longer ago than this are dropped whenever the file is opened.
    static constexpr int retentionYears = 2;

    explicit HistoryDatabase(const QString& path);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    // Opens the file, made 0600 when new, in WAL mode. A file that is not a database or is damaged is moved
    // aside as "<path>.corrupt-<now>" and a new one is begun; one that is locked, newer than this program or
    // cannot be written is left as it is. False, logged, when there is no usable database.
    bool open(qint64 now);
    bool isOpen() const { return m_database.isOpen(); }
    void close();

    // False, logged, when the row could not be written. A damaged file found on the way is moved aside, and the
    // row written to the new one.
    bool insert(const HistoryEvent& event, qint64 now);
    // How much of a row is read.
    enum class Detail {
        Whole,
        // Breaks and time away taken as one, with their kind, quick, start and outcome only: whether a day's due
        // breaks were taken, read several times faster.
        DueBreaks,
    };
    // Events that started in [from, to), oldest first; nothing when the file cannot be read.
    std::optional<HistoryEvents> eventsBetween(qint64 from, qint64 to, Detail detail = Detail::Whole);
    // Every event, oldest first; false when the file cannot be read.
    bool forEachEvent(const std::function<void(const HistoryEvent&)>& visit);
    // The file and its journal are removed.
    bool removeFiles();

    QString path() const { return m_path; }

private:
    enum class Failure { None, Corrupt, Other };

    Failure tryOpen(qint64 now);
    void moveAside(qint64 now);
    bool prune(qint64 now);
    static Failure failureOf(const class QSqlError& error);

    QString m_path;
    QString m_connectionName;
    QSqlDatabase m_database;
};
