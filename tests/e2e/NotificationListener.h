// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QThread>

#include <memory>

// The notification daemon of a test desktop: owns org.freedesktop.Notifications on the desktop's bus and
// takes down every Notify call. It answers from a thread of its own, so a test that blocks does not make
// the program under test wait for the answer.
class NotificationListener
{
public:
    struct Notification
    {
        QString appName;
        QString summary;
        QString body;

        bool operator==(const Notification&) const = default;
    };

    NotificationListener();
    ~NotificationListener();
    NotificationListener(const NotificationListener&) = delete;
    NotificationListener& operator=(const NotificationListener&) = delete;

    // Connects to the bus at `busAddress` and takes the name; false when either fails.
    bool start(const QString& busAddress);
    QList<Notification> received() const;

private:
    class Daemon;

    std::unique_ptr<Daemon> m_daemon;
    QThread m_thread;
    QString m_connectionName;
    bool m_connected = false;
};
