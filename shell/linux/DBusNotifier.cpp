// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/DBusNotifier.h"

#include "base/AppIdentity.h"
#include "shell/ShellLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
// A hung notification daemon would otherwise keep the call open for D-Bus's default 25 seconds.
constexpr int callTimeoutMs = 5000;
// Notifications wait for this answer, so a hung daemon holds them only briefly before they go out as they are.
constexpr int capabilitiesTimeoutMs = 2000;
// A service that never tells a notification closed must not make us keep its handlers for ever; a user has long
// forgotten the older ones.
constexpr qsizetype rememberedNotifications = 16;

// The body markup is a small XML subset, in which only these three characters are markup.
QString escapedMarkup(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

} // namespace

void DBusNotifier::show(const QString& title, const QString& body, FailureHandler onFailure,
                        const NoticeActions& actions, NoticeActionHandler onAction)
{
    Notification notification{title, body, std::move(onFailure), actions, std::move(onAction)};
    if (m_capabilities) {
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
        m_capabilities = Capabilities{reply.value().contains(QLatin1String("body-markup")),
                                      reply.value().contains(QLatin1String("actions"))};
    for (const Notification& notification : std::exchange(m_waiting, {}))
        send(notification);
}

void DBusNotifier::send(const Notification& notification)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const Capabilities capabilities = m_capabilities.value_or(Capabilities{});
    const QString body = capabilities.readsBodyMarkup ? escapedMarkup(notification.body) : notification.body;
    const bool withActions =
        capabilities.showsActions && !notification.actions.isEmpty() && notification.onAction && listenForActions();
    QStringList actions;
    if (withActions) {
        for (const NoticeAction& action : notification.actions)
            actions << action.key << action.label;
    }
    // application, id to replace, icon, summary, body, actions, hints, expiry (-1: the daemon's default)
    call << QString::fromLatin1(AppIdentity::productName) << 0u << QString() << notification.title << body << actions
         << QVariantMap() << -1;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, onFailure = notification.onFailure,
             shown = withActions ? std::optional(Shown{0, notification.actions, notification.onAction})
                                 : std::nullopt](QDBusPendingCallWatcher* finished) mutable {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError()) {
                    reportFailure(reply.error().message(), onFailure);
                } else if (shown) {
                    shown->id = reply.value();
                    remember(std::move(*shown));
                }
            });
}

bool DBusNotifier::listenForActions()
{
    if (!m_hearsActions) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // With the service's name, Qt lets through only what its owner sends: no other program presses a button.
        m_hearsActions = bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
                                     SLOT(takeActionInvoked(uint, QString))) &&
                         bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
                                     SLOT(takeNotificationClosed(uint, uint)));
        if (!*m_hearsActions)
            qCInfo(lcShell, "Notifications go out without actions, which could not be heard: %s",
                   qUtf8Printable(bus.lastError().message()));
    }
    return *m_hearsActions;
}

void DBusNotifier::remember(Shown shown)
{
    m_shown.append(std::move(shown));
    if (m_shown.size() > rememberedNotifications)
        m_shown.removeFirst();
}

void DBusNotifier::takeActionInvoked(uint id, const QString& key)
{
    const auto shown = std::find_if(m_shown.cbegin(), m_shown.cend(), [id](const Shown& s) { return s.id == id; });
    if (shown == m_shown.cend())
        return;
    const bool offered = std::any_of(shown->actions.cbegin(), shown->actions.cend(),
                                     [&key](const NoticeAction& action) { return action.key == key; });
    if (!offered)
        return;
    // A copy: the handler may show another notification, which changes the list.
    const NoticeActionHandler onAction = shown->onAction;
    onAction(key);
}

void DBusNotifier::takeNotificationClosed(uint id, uint /*reason*/)
{
    m_shown.removeIf([id](const Shown& shown) { return shown.id == id; });
}

// The notification service needs no icon of the notification area.
std::unique_ptr<Notifier> createDesktopNotifier(ShownTrayIcon)
{
    return std::make_unique<DBusNotifier>();
}
