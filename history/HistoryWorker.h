// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryDatabase.h"
#include "history/HistoryEvent.h"
#include "history/HistorySummary.h"

#include <QObject>

#include <memory>

// The history's side of its thread: every call runs there, one after the other, in the order it was queued.
class HistoryWorker : public QObject
{
    Q_OBJECT

public:
    // Rows that could not be written yet (no disk space, the file held by another process) wait in memory for
    // the next write, at most this many.
    static constexpr qsizetype pendingLimit = 1000;

    explicit HistoryWorker(const QString& path);
    ~HistoryWorker() override;

    // True when the event, and every one waiting before it, is on disk.
    bool record(const HistoryEvent& event, qint64 now);
    std::optional<HistoryEvents> fetch(const HistorySummary::Period& period, qint64 now);
    bool exportCsv(const QString& path, qint64 now);
    bool deleteHistory();
    void close();

private:
    HistoryDatabase& database();
    // A question makes no file: where there is none, as after the user deleted it, the history is empty.
    bool hasNoFile() const;

    QString m_path;
    std::unique_ptr<HistoryDatabase> m_database;
    HistoryEvents m_pending;
};
