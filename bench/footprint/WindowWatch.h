// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>

class DesktopSession;
class QProcess;

// The window manager's list of the windows it manages (_NET_CLIENT_LIST on the root window), followed with
// `xprop -spy` and stamped line by line as the changes come: when each window joined it and whether it is still
// there.
class WindowWatch : public QObject
{
    Q_OBJECT

public:
    struct Arrival
    {
        quint32 window = 0;
        // Ms since the epoch.
        qint64 at = 0;
    };

    // Starts following the list of `desktop`'s window manager; true once the list as it stands has been read.
    bool start(DesktopSession& desktop);

    // The windows that joined the list after it was first read, in order.
    const QList<Arrival>& arrivals() const { return m_arrivals; }
    bool isListed(quint32 window) const { return m_listed.contains(window); }

private:
    void read();
    void take(const QByteArray& line, qint64 at);

    QProcess* m_spy = nullptr;
    QByteArray m_partialLine;
    bool m_read = false;
    QSet<quint32> m_listed;
    QList<Arrival> m_arrivals;
};
