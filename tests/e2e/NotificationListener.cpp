// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationListener.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

namespace {
const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

class NotificationListener::Daemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<Notification> received() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }

public slots:
    // The replaced id, icon, actions, hints and expiry are not looked at.
    uint Notify(const QString& appName, uint, const QString&, const QString& summary, const QString& body,
                const QStringList&, const QVariantMap&, int)
    {
        const QMutexLocker lock(&m_mutex);
        m_received.append({appName, summary, body});
        return uint(m_received.size());
    }

private:
    mutable QMutex m_mutex;
    QList<Notification> m_received;
};

NotificationListener::NotificationListener() : m_daemon(std::make_unique<Daemon>())
{
    m_daemon->moveToThread(&m_thread);
}

NotificationListener::~NotificationListener()
{
    if (m_connected)
        QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    m_thread.wait();
}

bool NotificationListener::start(const QString& busAddress)
{
    m_thread.start();
    m_connectionName = QStringLiteral("notification listener on ") + busAddress;
    QDBusConnection connection = QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_connected = true;
    return connection.isConnected() &&
           connection.registerObject(objectPath, m_daemon.get(), QDBusConnection::ExportAllSlots) &&
           connection.interface()
                   ->registerService(serviceName, QDBusConnectionInterface::DontQueueService,
                                     QDBusConnectionInterface::DontAllowReplacement)
                   .value() == QDBusConnectionInterface::ServiceRegistered;
}

QList<NotificationListener::Notification> NotificationListener::received() const
{
    return m_daemon->received();
}

#include "NotificationListener.moc"
