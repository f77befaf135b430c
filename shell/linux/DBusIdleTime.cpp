// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/DBusIdleTime.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <algorithm>
#include <limits>

namespace {
// The query blocks the interface thread, so a service that hangs must not hold it for long.
constexpr int callTimeoutMs = 250;
} // namespace

DBusIdleTime::Service DBusIdleTime::mutterIdleMonitor()
{
    return {QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
            QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("GetIdletime")};
}

DBusIdleTime::Service DBusIdleTime::freedesktopScreenSaver()
{
    return {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetSessionIdleTime")};
}

DBusIdleTime::DBusIdleTime(Service service) : m_service(std::move(service)) {}

std::uint32_t DBusIdleTime::idleMs()
{
    const auto idle = query();
    if (!idle)
        qWarning("%s did not report the idle time", qUtf8Printable(m_service.name));
    return idle.value_or(0);
}

std::optional<std::uint32_t> DBusIdleTime::query() const
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(m_service.name, m_service.path, m_service.interface, m_service.method);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Mutter answers a 64-bit count, the screen saver a 32-bit one.
    bool isNumber = false;
    const qulonglong idle = reply.arguments().constFirst().toULongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return static_cast<std::uint32_t>(std::min<qulonglong>(idle, std::numeric_limits<std::uint32_t>::max()));
}
