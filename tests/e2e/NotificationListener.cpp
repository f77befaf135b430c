// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotificationListener.h"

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

bool NotificationListener::start(const QString& busAddress)
{
    auto daemon = std::make_unique<Daemon>();
    m_daemon = daemon.get();
    m_service.emplace(serviceName, objectPath, std::move(daemon), busAddress);
    return m_service->isServing();
}

QList<NotificationListener::Notification> NotificationListener::received() const
{
    return m_daemon ? m_daemon->received() : QList<Notification>();
}

#include "NotificationListener.moc"
