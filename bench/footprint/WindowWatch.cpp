// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowWatch.h"

#include "DesktopSession.h"
#include "EventWait.h"

#include <QProcess>
#include <QRegularExpression>

namespace {
constexpr qint64 startTimeoutMs = 10000;
} // namespace

bool WindowWatch::start(DesktopSession& desktop)
{
    // xprop's output into a pipe is block-buffered: without stdbuf its lines would come late and together.
    m_spy = desktop.launch(QStringLiteral("stdbuf"),
                           {QStringLiteral("-oL"), QStringLiteral("xprop"), QStringLiteral("-root"),
                            QStringLiteral("-spy"), QStringLiteral("_NET_CLIENT_LIST")});
    connect(m_spy, &QProcess::readyReadStandardOutput, this, &WindowWatch::read);
    return EventWait::until([this] { return m_read; }, EventWait::now() + startTimeoutMs);
}

void WindowWatch::read()
{
    const qint64 at = EventWait::now();
    m_partialLine += m_spy->readAllStandardOutput();
    qsizetype end = 0;
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        take(m_partialLine.left(end), at);
        m_partialLine.remove(0, end + 1);
    }
}

void WindowWatch::take(const QByteArray& line, qint64 at)
{
    // "_NET_CLIENT_LIST(WINDOW): window id # 0x400007, 0xa00003", or without ids when the list is empty.
    static const QRegularExpression window(QStringLiteral("0x[0-9a-fA-F]+"));
    QSet<quint32> listed;
    for (auto match = window.globalMatch(QString::fromLatin1(line)); match.hasNext();) {
        const quint32 id = match.next().captured().toUInt(nullptr, 16);
        listed.insert(id);
        if (m_read && !m_listed.contains(id))
            m_arrivals.append({id, at});
    }
    m_listed = listed;
    m_read = true;
}
