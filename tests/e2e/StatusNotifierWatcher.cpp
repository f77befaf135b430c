// SPDX-License-Identifier: GPL-3.0-or-later
#include "StatusNotifierWatcher.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QMutex>
#include <QObject>

namespace {
// Serves org.kde.StatusNotifierWatcher on a given bus and records the tray items that register.
// start() gives a Watcher to the bus service and keeps a plain pointer to it; registrations arrive
// on the service's thread and are read from the test's, with a mutex between them.
const QString serviceName = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString objectPath = QStringLiteral("/StatusNotifierWatcher");
} // namespace

class StatusNotifierWatcher::Watcher : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ registeredItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)

public:
    QStringList registeredItems() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_items;
    }
    // Programs may treat the tray as missing while no host is registered, so the answer is fixed
    // at true.
    static bool isHostRegistered() { return true; }
    static int protocolVersion() { return 0; }

public slots:
    // An item names its bus name, or only its object path on the sender's connection.
    void RegisterStatusNotifierItem(const QString& service)
    {
        const QMutexLocker lock(&m_mutex);
        // "/StatusNotifierItem" sent by ":1.7" is kept as ":1.7/StatusNotifierItem"; a bus name is
        // kept as it came.
        m_items.append(service.startsWith(QLatin1Char('/')) ? message().service() + service : service);
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    mutable QMutex m_mutex;
    QStringList m_items;
};

bool StatusNotifierWatcher::start(const QString& busAddress)
{
    auto watcher = std::make_unique<Watcher>();
    m_watcher = watcher.get();
    // Properties are exported along with the slots because programs read the host's presence from
    // one.
    m_service.emplace(serviceName, objectPath, std::move(watcher), busAddress,
                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties);
    return m_service->isServing();
}

QStringList StatusNotifierWatcher::registeredItems() const
{
    return m_watcher ? m_watcher->registeredItems() : QStringList();
}

#include "StatusNotifierWatcher.moc"
