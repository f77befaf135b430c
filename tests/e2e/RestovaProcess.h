// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QProcess>
#include <QString>

// A running restova and its log. The log (its standard error) is kept for the test to look at and
// also passed on to the test's own output, line by line, marked with the process id.
class RestovaProcess : public QObject
{
    Q_OBJECT

public:
    // Lives as long as `process`, which must not have been started yet.
    explicit RestovaProcess(QProcess& process);

    QProcess& process() const { return m_process; }
    QString log() const { return m_log; }
    bool hasLogged(const QString& text) const { return m_log.contains(text); }
    // True once the log holds `text`; false after `timeoutMs`.
    bool waitForLog(const QString& text, int timeoutMs);
    // True once the process has ended by itself with exit code 0.
    bool waitForCleanExit(int timeoutMs);

private:
    void readLog();

    QProcess& m_process;
    qint64 m_processId = 0;
    QString m_log;
    QByteArray m_partialLine;
};
