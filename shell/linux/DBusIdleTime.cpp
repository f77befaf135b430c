// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/DBusIdleTime.h"

#include "shell/ShellLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>

#include <algorithm>
#include <limits>

namespace {

// Well inside the idle poll's five seconds, so every poll is settled before the next one asks.
constexpr int callTimeoutMs = 1000;

// Turns the reply into a count, or into nothing when no usable number came: a timeout or a missing
// service arrives as an error message, and a reply may also come without arguments or with
// something that is no number.
std::optional<std::uint32_t> idleTimeOf(const QDBusPendingCall& call)
{
    const QDBusMessage reply = call.reply();
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    // Mutter answers a 64-bit count, the screen saver a 32-bit one.
    bool isNumber = false;
    // A reading of 0 is a valid answer, so the flag, not the value, tells whether the conversion
    // worked.
    const qulonglong idle = reply.arguments().constFirst().toULongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    // Capped before narrowing: a plain cast would turn 4294967296 into 0, which reads as activity
    // just now.
    return static_cast<std::uint32_t>(std::min<qulonglong>(idle, std::numeric_limits<std::uint32_t>::max()));
}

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

DBusIdleTime::DBusIdleTime(Service service, QObject* parent) : QObject(parent), m_service(std::move(service)) {}

void DBusIdleTime::queryIdleMs(Answer onAnswer)
{
    // Capturing this holds because query() drops the question when this object is destroyed, so
    // the callback does not run after that.
    query([this, onAnswer = std::move(onAnswer)](std::optional<std::uint32_t> idle) {
        if (!idle)
            qCWarning(lcShell, "%s did not report the idle time", qUtf8Printable(m_service.name));
        // The caller hears of a failure too, as an empty answer, after the warning.
        onAnswer(idle);
    });
}

// Each call gets a watcher of its own, so several questions can be open at once and each answer
// reaches its own callback.
void DBusIdleTime::query(Answer onAnswer)
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(m_service.name, m_service.path, m_service.interface, m_service.method);
    // Owned by this source: destroying it drops the open question unanswered.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onAnswer = std::move(onAnswer)](QDBusPendingCallWatcher* finished) {
                // Not a plain delete: the watcher is still emitting its signal, and idleTimeOf()
                // reads the reply from it on the next line.
                finished->deleteLater();
                onAnswer(idleTimeOf(*finished));
            });
}
