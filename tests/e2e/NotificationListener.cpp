// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationListener.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

namespace {
// Serves org.freedesktop.Notifications on a given bus and records what programs send to it.
// start() hands a Daemon to the bus service, on whose thread Notify then arrives. received() is
// called from the test's thread, so the two share the list under a mutex. invokeAction() goes the
// other way and sends a signal back to the programs.
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
} // namespace

class NotificationListener::Daemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // The list is returned by value, so a caller can walk it while further notifications arrive.
    QList<Notification> received() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }

public slots:
    // Plain text only: what arrives is what a user would read.
    QStringList GetCapabilities() const { return {QStringLiteral("actions"), QStringLiteral("body")}; }

    // The replaced id, icon, hints and expiry are not looked at.
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int)
    {
        const QMutexLocker lock(&m_mutex);
        // The id comes from the list's length: with two held, the next gets 3. The lock spans the
        // count and the append, and entries are not removed, so an id is not given twice.
        const uint id = uint(m_received.size()) + 1;
        m_received.append({id, appName, summary, body, actions});
        return id;
    }

private:
    mutable QMutex m_mutex;
    QList<Notification> m_received;
};

bool NotificationListener::start(const QString& busAddress)
{
    auto daemon = std::make_unique<Daemon>();
    // The plain pointer is taken before ownership moves to the service, and is valid only as long
    // as the service keeps the daemon.
    m_daemon = daemon.get();
    m_service.emplace(serviceName, objectPath, std::move(daemon), busAddress);
    return m_service->isServing();
}

QList<NotificationListener::Notification> NotificationListener::received() const
{
    return m_daemon ? m_daemon->received() : QList<Notification>();
}

bool NotificationListener::invokeAction(uint id, const QString& key) const
{
    if (!m_service || !m_service->isServing())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(objectPath, interfaceName, QStringLiteral("ActionInvoked"));
    signal << id << key;
    // Queued on the daemon's thread, so the signal leaves after the answer to the Notify it names.
    return QMetaObject::invokeMethod(
        m_daemon, [connection = m_service->connection(), signal] { connection.send(signal); }, Qt::QueuedConnection);
}

#include "NotificationListener.moc"
