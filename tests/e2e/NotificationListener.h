// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusService.h"

#include <QList>
#include <QString>

#include <optional>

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

    // Connects to the bus at `busAddress` and takes the name; false when either fails.
    bool start(const QString& busAddress);
    QList<Notification> received() const;

private:
    class Daemon;

    Daemon* m_daemon = nullptr;
    std::optional<BusService> m_service;
};
