// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NoticeAction.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSystemTrayIcon;

// Shows desktop notifications: a title, a body and, where the desktop offers them, action buttons. Never blocks.
class Notifier : public QObject
{
    Q_OBJECT

public:
    using FailureHandler = std::function<void(const QString& error)>;

    using QObject::QObject;
    // A failure reaches `onFailure` later, on this thread; without one it is logged.
    // `onAction` hears of a pressed action until the notification is gone; a desktop without actions shows the
    // notification without them.
    virtual void show(const QString& title, const QString& body, FailureHandler onFailure,
                      const NoticeActions& actions, NoticeActionHandler onAction) = 0;

protected:
    static void reportFailure(const QString& error, const FailureHandler& onFailure);
};

// Restova's own tray icon while it shows; nothing otherwise.
using ShownTrayIcon = std::function<QSystemTrayIcon*()>;
// The notifier of this platform. Where notices are messages of the notification area, a shown tray icon of
// Restova's carries them.
std::unique_ptr<Notifier> createDesktopNotifier(ShownTrayIcon shownTrayIcon);
