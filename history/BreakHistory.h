// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"
#include "history/HistoryRecorder.h"
#include "history/HistorySummary.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class Clock;
class HistoryWorker;
class QThread;

// The break history of the program, one per process. The database lives on a thread of its own, opened at the
// first event or question, so a program that only sits in the tray never loads it; every write and question is
// queued there, in order, and answered on the asker's thread.
class BreakHistory : public QObject, public HistoryRecorder
{
    Q_OBJECT

public:
    static constexpr auto fileName = "restova_history.sqlite3";

    BreakHistory(const QString& path, const Clock& clock, QObject* parent = nullptr);
    // Every queued write reaches the disk first.
    ~BreakHistory() override;

    // Off, events are dropped.
    void setRecording(bool recording);
    bool isRecording() const { return m_recording; }
    void record(const HistoryEvent& event) override;

    // The events a summary of `period` reads, oldest first: whole from its recent days on, only the due breaks
    // before them. Handed to `done` on the thread of `context`, unless it is gone by then; an unreadable history
    // answers with no events.
    void fetch(const HistorySummary::Period& period, QObject* context, std::function<void(const HistoryEvents&)> done);
    // The whole history as CSV in the file at `path`, replaced whole or not at all.
    void exportCsv(const QString& path, QObject* context, std::function<void(bool written)> done);
    // The database and its journal files are removed; the next event starts a new one.
    void deleteHistory(QObject* context, std::function<void(bool deleted)> done);
    // Returns once every write queued so far is on disk (or has failed).
    void flush();

    QString path() const { return m_path; }

signals:
    // The history changed: a view showing it may fetch again.
    void changed();

private:
    HistoryWorker& worker();
    // Called on the worker's thread: `answer` runs on this object's thread, if `context` is still there then.
    void answer(const QPointer<QObject>& context, std::function<void()> answer);

    QString m_path;
    const Clock& m_clock;
    bool m_recording = true;
    std::unique_ptr<QThread> m_thread;
    QPointer<HistoryWorker> m_worker;
};
