// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusService.h"

#include <QString>
#include <QStringList>

#include <optional>

// The tray host of a bare compositor's desktop: owns org.kde.StatusNotifierWatcher on the desktop's bus, says a
// host is there, and takes down every item that registers. It answers from a thread of its own, so a test that
// blocks does not make the program under test wait for the answer.
class StatusNotifierWatcher
{
public:
    // Connects to the bus at `busAddress` and takes the name; false when either fails.
    bool start(const QString& busAddress);
    // The items registered so far, each as its bus name and object path ("name/path" when it gave a path).
    QStringList registeredItems() const;

private:
    class Watcher;

    Watcher* m_watcher = nullptr;
    std::optional<BusService> m_service;
};
