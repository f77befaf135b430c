// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultLog.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

bool isFault(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug and info messages are no faults, even when they come from a watched category or name a
    // QML file.
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    // Static, so the list is built once and not for each message logged.
    static const QStringList watched{QStringLiteral("restova.store"), QStringLiteral("restova.records"),
                                     QStringLiteral("restova.history"), QStringLiteral("restova.scheduler"),
                                     QStringLiteral("restova.interface")};
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    // A view's own errors name the QML file they come from.
    return watched.contains(category) || category.startsWith(QLatin1String("qt.qml")) ||
           message.contains(QLatin1String(".qml:"));
}

} // namespace

// Qt takes a plain function as message handler, with no object attached, so handle() finds its log
// through this pointer. It holds one log at a time.
FaultLog* FaultLog::s_installed = nullptr;

FaultLog::FaultLog(QStringList shortcomings) : m_shortcomings(std::move(shortcomings))
{
    // Set before the handler is installed, so that the very first message already finds the log.
    s_installed = this;
    m_previous = qInstallMessageHandler(&FaultLog::handle);
}

FaultLog::~FaultLog()
{
    // The earlier handler returns first: with the pointer cleared before that, a message in
    // between would reach handle() and be dropped.
    qInstallMessageHandler(m_previous);
    s_installed = nullptr;
}

QStringList FaultLog::faults() const
{
    // Messages may be added from any thread, so the caller gets a copy taken under the lock.
    const QMutexLocker lock(&m_mutex);
    return m_faults;
}

void FaultLog::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (FaultLog* log = s_installed) {
        const auto isShortcoming = [log, &message] {
            return std::any_of(log->m_shortcomings.cbegin(), log->m_shortcomings.cend(),
                               [&message](const QString& start) { return message.startsWith(start); });
        };
        if (isFault(type, context, message) && !isShortcoming()) {
            // The lock covers only the append and is released before the earlier handler runs, so
            // that handler may take its time or ask for faults() without blocking on it.
            const QMutexLocker lock(&log->m_mutex);
            log->m_faults.append(message);
        }
        if (log->m_previous)
            log->m_previous(type, context, message);
    }
}
