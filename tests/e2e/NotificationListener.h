// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusService.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The notification daemon of a test desktop: owns org.freedesktop.Notifications on the desktop's bus, says it shows
// actions, and takes down every Notify call. It answers from a thread of its own, so a test that blocks does not make
// the program under test wait for the answer.
class NotificationListener
{
public:
    struct Notification
    {
        // What Notify answered: 1 for the first notification, 2 for the next, and so on.
        uint id = 0;
        QString appName;
        QString summary;
        QString body;
        // Key and label in turn, as sent.
        QStringList actions;

        bool operator==(const Notification&) const = default;
    };

    // Connects to the bus at `busAddress` and takes the name; false when either fails.
    bool start(const QString& busAddress);
    QList<Notification> received() const;
    // Sends ActionInvoked as the daemon does when the user picks the action `key` of notification `id`: from the
    // name's owner, after the answers given so far. False when it could not be sent.
    bool invokeAction(uint id, const QString& key) const;

private:
    class Daemon;

    Daemon* m_daemon = nullptr;
    std::optional<BusService> m_service;
};
