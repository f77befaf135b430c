// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

// Keeps the log lines written while it lives, so a test can wait for one; they still reach the test log.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const QRegularExpression& pattern) const;
    qsizetype count(const QRegularExpression& pattern) const;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QtMessageHandler m_previous;
    mutable QMutex m_mutex;
    QStringList m_lines;
};
