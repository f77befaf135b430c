// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QProcess>
#include <QTest>

// Another process holding the history's file (history_writer lock) until released or destroyed.
class HistoryLock
{
public:
    // Exclusive keeps every other connection out; otherwise others may read but not write.
    enum class Kind { Exclusive, Write };

    HistoryLock(const QString& path, Kind kind)
    {
        m_holder.start(QStringLiteral(HISTORY_WRITER),
                       {QStringLiteral("lock"), path,
                        kind == Kind::Exclusive ? QStringLiteral("exclusive") : QStringLiteral("write")});
        if (!m_holder.waitForReadyRead(10000) || m_holder.readLine().trimmed() != "locked")
            QTest::qFail(qPrintable(QStringLiteral("the lock was not taken: ") +
                                    QString::fromLocal8Bit(m_holder.readAllStandardError())),
                         __FILE__, __LINE__);
    }
    ~HistoryLock() { release(); }
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

    bool isHeld() const { return m_holder.state() == QProcess::Running; }
    // Returns once the holder has let go and ended.
    void release()
    {
        if (!isHeld())
            return;
        m_holder.closeWriteChannel();
        if (!m_holder.waitForFinished(10000) || m_holder.exitCode() != 0)
            QTest::qFail("the lock was not released cleanly", __FILE__, __LINE__);
    }

private:
    QProcess m_holder;
};

Q_DECLARE_METATYPE(HistoryLock::Kind)
