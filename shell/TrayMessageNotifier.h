// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Notifier.h"

#include <QTimer>

class QSystemTrayIcon;

// Notifications as notification-area messages, which Windows shows as toasts. A message needs an icon in the
// notification area, so one stands there while the message shows.
class TrayMessageNotifier final : public Notifier
{
    Q_OBJECT

public:
    TrayMessageNotifier();
    // Notification-area messages carry no buttons: the actions are left out.
    void show(const QString& title, const QString& body, FailureHandler onFailure, const NoticeActions& actions,
              NoticeActionHandler onAction) override;

private:
    QSystemTrayIcon* m_icon;
    QTimer m_hideTimer;
};
