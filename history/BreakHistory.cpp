// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/BreakHistory.h"

#include "base/Clock.h"
#include "history/HistoryLog.h"
#include "history/HistoryWorker.h"

#include <QThread>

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
    m_thread->quit();
    m_thread->wait();
}

HistoryWorker& BreakHistory::worker()
{
    if (!m_thread) {
        m_thread = std::make_unique<QThread>();
        m_thread->setObjectName(QStringLiteral("Break history"));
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
    if (!m_recording)
        return;
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(&target, [&target, event, now = m_clock.nowMs(), self = QPointer(this)] {
        if (target.record(event, now) && self)
            QMetaObject::invokeMethod(self, &BreakHistory::changed, Qt::QueuedConnection);
    });
}

void BreakHistory::fetch(const HistorySummary::Period& period, QObject* context,
                         std::function<void(const HistoryEvents&)> done)
{
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(
        &target, [&target, period, now = m_clock.nowMs(), context = QPointer(context), done = std::move(done)] {
            const HistoryEvents events = target.fetch(period, now).value_or(HistoryEvents());
            if (context)
                QMetaObject::invokeMethod(
                    context, [done, events] { done(events); }, Qt::QueuedConnection);
        });
}

void BreakHistory::exportCsv(const QString& path, QObject* context, std::function<void(bool)> done)
{
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(
        &target, [&target, path, now = m_clock.nowMs(), context = QPointer(context), done = std::move(done)] {
            const bool written = target.exportCsv(path, now);
            if (context)
                QMetaObject::invokeMethod(
                    context, [done, written] { done(written); }, Qt::QueuedConnection);
        });
}

void BreakHistory::deleteHistory(QObject* context, std::function<void(bool)> done)
{
    HistoryWorker& target = worker();
    QMetaObject::invokeMethod(&target,
                              [&target, context = QPointer(context), done = std::move(done), self = QPointer(this)] {
                                  const bool deleted = target.deleteHistory();
                                  if (self)
                                      QMetaObject::invokeMethod(self, &BreakHistory::changed, Qt::QueuedConnection);
                                  if (context && done)
                                      QMetaObject::invokeMethod(
                                          context, [done, deleted] { done(deleted); }, Qt::QueuedConnection);
                              });
}

void BreakHistory::flush()
{
    if (m_thread)
        QMetaObject::invokeMethod(
            m_worker, [] {}, Qt::BlockingQueuedConnection);
}
