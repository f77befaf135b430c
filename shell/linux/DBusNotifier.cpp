// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/DBusNotifier.h"

#include "model/AppIdentity.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
// A hung notification daemon would otherwise keep the call open for D-Bus's default 25 seconds.
constexpr int callTimeoutMs = 5000;
} // namespace

void DBusNotifier::show(const QString& title, const QString& body, FailureHandler onFailure)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // application, id to replace, icon, summary, body, actions, hints, expiry (-1: the daemon's default)
    call << QString::fromLatin1(AppIdentity::productName) << 0u << QString() << title << body << QStringList()
         << QVariantMap() << -1;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onFailure = std::move(onFailure)](QDBusPendingCallWatcher* finished) {
                if (finished->isError())
                    reportFailure(finished->error().message(), onFailure);
                finished->deleteLater();
            });
}

std::unique_ptr<Notifier> createDesktopNotifier()
{
    return std::make_unique<DBusNotifier>();
}
