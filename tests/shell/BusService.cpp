// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"

// Moves the object to its own thread, then exports it on a separate bus connection, so calls run
// there while the caller's thread may block. The object is registered before the name, so whoever
// sees the name finds the object ready. Any failing step leaves isServing() false.
BusService::BusService(const QString& name, const QString& path, std::unique_ptr<QObject> object,
                       const QString& busAddress, QDBusConnection::RegisterOptions options)
    : m_name(name), m_path(path), m_connectionName(QStringLiteral("fake %1 on %2").arg(name, busAddress)),
      m_object(std::move(object))
{
    m_object->moveToThread(&m_thread);
    m_thread.start();
    QDBusConnection connection = busAddress.isEmpty()
                                     ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, m_connectionName)
                                     : QDBusConnection::connectToBus(busAddress, m_connectionName);
    m_serving = connection.isConnected() && connection.registerObject(m_path, m_object.get(), options) &&
                connection.registerService(m_name);
}

QDBusConnection BusService::connection() const
{
    return QDBusConnection(m_connectionName);
}

BusService::~BusService()
{
    QDBusConnection connection(m_connectionName);
    connection.unregisterService(m_name);
    connection.unregisterObject(m_path);
    QDBusConnection::disconnectFromBus(m_connectionName);
    // The thread ends before the members go, so m_object is deleted with no call running in it.
    m_thread.quit();
    m_thread.wait();
}
