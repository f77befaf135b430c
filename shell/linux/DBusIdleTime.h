// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleTimeSource.h"

#include <QString>

#include <optional>

// A desktop service on the session bus that tells the idle time: how Wayland desktops offer it.
class DBusIdleTime final : public IdleTimeSource
{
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

    explicit DBusIdleTime(Service service);

    std::uint32_t idleMs() override;
    // Nothing when the service does not answer.
    std::optional<std::uint32_t> query() const;
    const Service& service() const { return m_service; }

private:
    Service m_service;
};
