// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include <functional>

// Shows desktop notifications: a title and a body, no icon, no actions. Never blocks.
class Notifier : public QObject
{
    Q_OBJECT

public:
    using FailureHandler = std::function<void(const QString& error)>;

    using QObject::QObject;
    // A failure reaches `onFailure` later, on this thread; without one it is logged.
    virtual void show(const QString& title, const QString& body, FailureHandler onFailure) = 0;

protected:
    static void reportFailure(const QString& error, const FailureHandler& onFailure);
};

// The notifier of this platform.
std::unique_ptr<Notifier> createDesktopNotifier();
