// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TrayMessageNotifier.h"

#include "shell/ApplicationIcon.h"
#include "shell/windows/BalloonNotice.h"

#include <QImage>
#include <QSystemTrayIcon>

// Shows a notice through the tray icon when the callback yields one, and otherwise through a
// balloon made on first need and kept for later notices. The callback is asked anew for each
// notice, so the route can change between two. Only the balloon route reports a failure.
TrayMessageNotifier::TrayMessageNotifier(ShownTrayIcon shownTrayIcon) : m_shownTrayIcon(std::move(shownTrayIcon)) {}

TrayMessageNotifier::~TrayMessageNotifier()
{
    // The icon first, then the picture it shows.
    m_balloon.reset();
    if (m_icon)
        DestroyIcon(m_icon);
}

void TrayMessageNotifier::show(const QString& title, const QString& body, FailureHandler onFailure,
                               const NoticeActions&, NoticeActionHandler)
{
    if (QSystemTrayIcon* icon = m_shownTrayIcon ? m_shownTrayIcon() : nullptr) {
        icon->showMessage(title, body, QSystemTrayIcon::NoIcon);
        return;
    }
    if (balloon().show(title.toStdWString(), body.toStdWString()))
        return;
    // Reported from the event loop, as every other notifier's failures are.
    QMetaObject::invokeMethod(
        this,
        [onFailure = std::move(onFailure)] {
            // Queued with this notifier as context, so a report still pending when it is destroyed
            // is dropped.
            reportFailure(QStringLiteral("the notification area took no notice icon"), onFailure);
        },
        Qt::QueuedConnection);
}

BalloonNotice& TrayMessageNotifier::balloon()
{
    if (!m_balloon) {
        // toHICON hands over a handle that the caller must free, which the destructor does.
        m_icon = loadApplicationIcon().toHICON();
        m_balloon = std::make_unique<BalloonNotice>(m_icon);
    }
    return *m_balloon;
}

std::unique_ptr<Notifier> createDesktopNotifier(ShownTrayIcon shownTrayIcon)
{
    return std::make_unique<TrayMessageNotifier>(std::move(shownTrayIcon));
}
