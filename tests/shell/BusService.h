// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QThread>

#include <memory>

// Serves an object's slots (and properties, if asked) under a bus name, from a connection and a thread of its own: a
// separate peer on the session bus, or on the bus at `busAddress`, so the code under test may block on a call to it.
class BusService
{
public:
    BusService(const QString& name, const QString& path, std::unique_ptr<QObject> object,
               const QString& busAddress = {},
               QDBusConnection::RegisterOptions options = QDBusConnection::ExportAllSlots);
    ~BusService();

    bool isServing() const { return m_serving; }
    // The service's own connection, for its signals.
    QDBusConnection connection() const;

private:
    QString m_name;
    QString m_path;
    QString m_connectionName;
    std::unique_ptr<QObject> m_object;
    QThread m_thread;
    bool m_serving = false;
};
