// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeBreakWindows.h"

#include <QTest>

void FakeBreakWindows::open(const QList<std::optional<QPoint>>& targets, const QString& pageAddress,
                            Presentation presentation)
{
    m_latestOpening.clear();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString name = QStringLiteral("break_window_") + QString::number(i);
        // As on the desktop, a name stays taken until its window is gone.
        if (m_onDesktop.contains(name))
            QFAIL(qPrintable(QStringLiteral("%1 opened while still on the desktop").arg(name)));
        m_latestOpening.append(name);
        m_onDesktop.insert(name);
        m_openedWindows.append({name, pageAddress, targets.at(i), presentation});
    }
}

bool FakeBreakWindows::anyOpen() const
{
    for (const QString& name : m_latestOpening) {
        if (m_onDesktop.contains(name))
            return true;
    }
    return false;
}

void FakeBreakWindows::closeAllBut(const QString& kept)
{
    for (const QString& name : std::as_const(m_latestOpening)) {
        if (name != kept)
            m_closeRequests.append(name);
    }
}

void FakeBreakWindows::fireCreated(const QString& window)
{
    if (m_latestOpening.contains(window))
        emit windowCreated(window);
}

void FakeBreakWindows::fireDestroyed(const QString& window)
{
    m_onDesktop.remove(window);
    if (m_latestOpening.contains(window))
        emit windowDestroyed(window);
}

void FakeBreakWindows::fireFailed(const QString& window)
{
    m_onDesktop.remove(window);
    if (m_latestOpening.contains(window))
        emit windowFailed(window);
}
