// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Notifier.h"

#include <memory>

class BalloonNotice;
struct HICON__;

// Notifications as messages of the notification area, which Windows shows as toasts. Restova's tray icon carries
// them while it shows; otherwise a notice icon of their own, which stays until its message has gone.
class TrayMessageNotifier final : public Notifier
{
    Q_OBJECT

public:
    explicit TrayMessageNotifier(ShownTrayIcon shownTrayIcon);
    ~TrayMessageNotifier() override;
    // Messages of the notification area carry no buttons: the actions are left out.
    void show(const QString& title, const QString& body, FailureHandler onFailure, const NoticeActions& actions,
              NoticeActionHandler onAction) override;

private:
    // Made for the first notice that finds no tray icon.
    BalloonNotice& balloon();

    ShownTrayIcon m_shownTrayIcon;
    HICON__* m_icon = nullptr;
    std::unique_ptr<BalloonNotice> m_balloon;
};
