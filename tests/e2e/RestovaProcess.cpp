// SPDX-License-Identifier: GPL-3.0-or-later
#include "RestovaProcess.h"

#include <QDeadlineTimer>
#include <QTest>

#include <cstdio>

// Collects the standard error of a restova process line by line, for the test to search and for
// its own output. Qt's signals drive readLog(), so waitForLog() polls with qWait, which lets them
// arrive. The process id is stored at the start because QProcess reports 0 once the process has
// ended.
RestovaProcess::RestovaProcess(QProcess& process) : QObject(&process), m_process(process)
{
    m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    connect(&m_process, &QProcess::started, this, [this] { m_processId = m_process.processId(); });
    connect(&m_process, &QProcess::readyReadStandardError, this, &RestovaProcess::readLog);
    // A last line without its line end is still a line.
    connect(&m_process, &QProcess::finished, this, [this] {
        readLog();
        if (!m_partialLine.isEmpty()) {
            m_partialLine += '\n';
            readLog();
        }
    });
}

void RestovaProcess::readLog()
{
    m_partialLine += m_process.readAllStandardError();
    qsizetype end = 0;
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        // Bytes are decoded only as whole lines, so a UTF-8 character split between two reads
        // stays intact.
        const QByteArray line = m_partialLine.left(end);
        m_partialLine.remove(0, end + 1);
        m_log += QString::fromUtf8(line) + QLatin1Char('\n');
        std::fprintf(stderr, "restova[%lld]: %s\n", m_processId, line.constData());
    }
}

bool RestovaProcess::waitForLog(const QString& text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!hasLogged(text)) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

bool RestovaProcess::waitForCleanExit(int timeoutMs)
{
    // waitForFinished returns false for a process that has already ended, so the state is checked
    // first.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}
