// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/DBusNotifier.h"

#include "base/AppIdentity.h"
#include "shell/ShellLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// A hung notification daemon would otherwise keep the call open for D-Bus's default 25 seconds.
constexpr int callTimeoutMs = 5000;
// Notifications wait for this answer, so a hung daemon holds them only briefly before they go out as they are.
constexpr int capabilitiesTimeoutMs = 2000;

// The body markup is a small XML subset, in which only these three characters are markup.
QString escapedMarkup(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

} // namespace

void DBusNotifier::show(const QString& title, const QString& body, FailureHandler onFailure)
{
    Notification notification{title, body, std::move(onFailure)};
    if (m_readsBodyMarkup) {
        send(notification);
        return;
    }
    m_waiting.append(std::move(notification));
    if (m_waiting.size() == 1)
        askCapabilities();
}

void DBusNotifier::askCapabilities()
{
    const QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetCapabilities"));
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, capabilitiesTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &DBusNotifier::takeCapabilities);
}

void DBusNotifier::takeCapabilities(QDBusPendingCallWatcher* finished)
{
    finished->deleteLater();
    const QDBusPendingReply<QStringList> reply = *finished;
    if (reply.isError())
        // Not kept: the next notification asks again. These go out as they are, as a plain-text service shows them.
        qCInfo(lcShell, "The notification service did not tell whether it reads markup: %s",
               qUtf8Printable(reply.error().message()));
    else
        m_readsBodyMarkup = reply.value().contains(QLatin1String("body-markup"));
    for (const Notification& notification : std::exchange(m_waiting, {}))
        send(notification);
}

void DBusNotifier::send(const Notification& notification)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QString body = m_readsBodyMarkup.value_or(false) ? escapedMarkup(notification.body) : notification.body;
    // application, id to replace, icon, summary, body, actions, hints, expiry (-1: the daemon's default)
    call << QString::fromLatin1(AppIdentity::productName) << 0u << QString() << notification.title << body
         << QStringList() << QVariantMap() << -1;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [onFailure = notification.onFailure](QDBusPendingCallWatcher* finished) {
                if (finished->isError())
                    reportFailure(finished->error().message(), onFailure);
                finished->deleteLater();
            });
}

std::unique_ptr<Notifier> createDesktopNotifier()
{
    return std::make_unique<DBusNotifier>();
}
