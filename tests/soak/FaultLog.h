// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtMessageHandler>

// Every warning the program logs about its records, its files, its schedule or its views, from any thread, while
// it is installed; the rest of the log passes through as before. The desktop's own shortcomings (no tray, no sound
// server) are mostly logged by other parts; those these parts log are named, by how their messages begin.
class FaultLog
{
public:
    explicit FaultLog(QStringList shortcomings);
    ~FaultLog();
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    QStringList faults() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    static FaultLog* s_installed;
    const QStringList m_shortcomings;
    QtMessageHandler m_previous;
    mutable QMutex m_mutex;
    QStringList m_faults;
};
