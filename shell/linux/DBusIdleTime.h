// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleTimeSource.h"

#include <QObject>
#include <QString>

// A desktop service on the session bus that tells the idle time: how Wayland desktops offer it.
// Asked without waiting: the answer, or its absence, comes from the event loop.
class DBusIdleTime final : public QObject, public IdleTimeSource
{
    Q_OBJECT

public:
    struct Service
    {
        QString name;
        QString path;
        QString interface;
        QString method;
    };
    static Service mutterIdleMonitor();
    static Service freedesktopScreenSaver();

    explicit DBusIdleTime(Service service, QObject* parent = nullptr);

    // A service that fails or does not answer in time is logged.
    void queryIdleMs(Answer onAnswer) override;
    // The same question, without a log: for finding out whether the service is there at all.
    void query(Answer onAnswer);
    const Service& service() const { return m_service; }

private:
    Service m_service;
};
