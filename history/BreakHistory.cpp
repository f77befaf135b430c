// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/BreakHistory.h"

#include "base/Clock.h"
#include "history/HistoryLog.h"
#include "history/HistoryWorker.h"

#include <QThread>

// Passes history work from the caller's thread to one HistoryWorker on a thread that worker()
// starts on first need. Work is queued in the order of the calls, and what depends on the time
// carries the clock's reading from the call, not from when the worker gets to it. Results come
// back through answer(), or as changed(), on this object's thread, which needs a running event
// loop to deliver them. The destructor drains the queue before stopping the thread.
BreakHistory::BreakHistory(const QString& path, const Clock& clock, QObject* parent)
    : QObject(parent), m_path(path), m_clock(clock)
{
}

BreakHistory::~BreakHistory()
{
    if (!m_thread)
        return;
    // What was queued is written, and the connection closed on the thread it belongs to.
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker.data()] { worker->close(); }, Qt::BlockingQueuedConnection);
    // quit() must follow the blocking close(): it ends the event loop, and jobs still queued then
    // would not run.
    m_thread->quit();
    m_thread->wait();
}

HistoryWorker& BreakHistory::worker()
{
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("Break history"));
        // Created without a parent, as Qt refuses to move an object that has one to another
        // thread; the finished signal deletes it instead.
        auto* worker = new HistoryWorker(m_path);
        worker->moveToThread(m_thread.get());
        connect(m_thread.get(), &QThread::finished, worker, &QObject::deleteLater);
        m_worker = worker;
        m_thread->start(QThread::LowPriority);
    }
    return *m_worker;
}

void BreakHistory::setRecording(bool recording)
{
    if (recording == m_recording)
        return;
    m_recording = recording;
    qCInfo(lcHistory) << (recording ? "[History] Recording breaks." : "[History] Not recording breaks.");
}

void BreakHistory::record(const HistoryEvent& event)
{
    // Tested before worker() is called, so with recording off an event does not even start the
    // thread.
    if (!m_recording)
        return;
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(&target, [this, &target, event, now = m_clock.nowMs()] {
        if (target.record(event, now))
            QMetaObject::invokeMethod(this, &BreakHistory::changed, Qt::QueuedConnection);
    });
}

void BreakHistory::answer(const QPointer<QObject>& context, std::function<void()> answer)
{
    // Through this object, which outlives every job of its worker: the asker may go away on its own thread at any
    // moment, and only there can it be asked whether it still is.
    QMetaObject::invokeMethod(
        this,
        [context, answer = std::move(answer)] {
            if (context)
                answer();
        },
        Qt::QueuedConnection);
}

void BreakHistory::fetch(const HistorySummary::Period& period, QObject* context,
                         std::function<void(const HistoryEvents&)> done)
{
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(
        &target, [this, &target, period, now = m_clock.nowMs(), context = QPointer(context), done = std::move(done)] {
            // A failed read becomes an empty list, so the asker is still answered but cannot tell
            // it from an empty history.
            const HistoryEvents events = target.fetch(period, now).value_or(HistoryEvents());
            answer(context, [done, events] { done(events); });
        });
}

void BreakHistory::exportCsv(const QString& path, QObject* context, std::function<void(bool)> done)
{
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(
        &target, [this, &target, path, now = m_clock.nowMs(), context = QPointer(context), done = std::move(done)] {
            const bool written = target.exportCsv(path, now);
            answer(context, [done, written] { done(written); });
        });
}

void BreakHistory::deleteHistory(QObject* context, std::function<void(bool)> done)
{
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(&target, [this, &target, context = QPointer(context), done = std::move(done)] {
        const bool deleted = target.deleteHistory();
        // Sent whether or not the deletion succeeded, and queued ahead of the answer, so it is
        // delivered first. Unlike in fetch() and exportCsv(), `done` may be empty here.
        QMetaObject::invokeMethod(this, &BreakHistory::changed, Qt::QueuedConnection);
        if (done)
            answer(context, [done, deleted] { done(deleted); });
    });
}

void BreakHistory::flush()
{
    // The empty job runs after all those queued before it, and the call blocks until then. Answers
    // and changed() may still be waiting in the caller's event loop. Without a thread nothing was
    // ever queued.
    if (m_thread)
        QMetaObject::invokeMethod(
            m_worker, [] {}, Qt::BlockingQueuedConnection);
}
