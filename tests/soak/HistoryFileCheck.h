// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

#include <QString>
#include <QStringList>

class QSqlQuery;

// The break history's file as another reader finds it, opened read-only beside the running program: whole by
// SQLite's own check, and every row one the program could have written.
class HistoryFileCheck
{
public:
    // `scheduleIds` are the breaks the rows may name; every row starts within [from, to].
    HistoryFileCheck(QString path, QStringList scheduleIds, qint64 from, qint64 to);

    // Reads the file afresh; there is none before the first event.
    void run();

    // Everything wrong with the file; empty when nothing is.
    QStringList problems() const { return m_problems; }
    // The rows as read, oldest first.
    HistoryEvents events() const { return m_events; }

private:
    void checkRow(const QSqlQuery& row);

    QString m_path;
    QStringList m_scheduleIds;
    qint64 m_from;
    qint64 m_to;
    QStringList m_problems;
    HistoryEvents m_events;
};
