// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/TrayMessageNotifier.h"

#include "base/AppIdentity.h"
#include "shell/ApplicationIcon.h"

#include <QSystemTrayIcon>

namespace {
// How long Windows shows a toast before it goes to the action centre.
constexpr int messageShownMs = 10000;
} // namespace

TrayMessageNotifier::TrayMessageNotifier()
    : m_icon(new QSystemTrayIcon(QIcon(QPixmap::fromImage(loadApplicationIcon())), this))
{
    m_icon->setToolTip(QString::fromLatin1(AppIdentity::productName));
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(messageShownMs);
    connect(&m_hideTimer, &QTimer::timeout, m_icon, &QSystemTrayIcon::hide);
}

void TrayMessageNotifier::show(const QString& title, const QString& body, FailureHandler onFailure,
                               const NoticeActions&, NoticeActionHandler)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) {
        // Reported from the event loop, as every other notifier's failures are.
        QMetaObject::invokeMethod(
            this,
            [onFailure = std::move(onFailure)] {
                reportFailure(QStringLiteral("the desktop has no notification area that shows messages"), onFailure);
            },
            Qt::QueuedConnection);
        return;
    }
    m_icon->show();
    m_icon->showMessage(title, body, QSystemTrayIcon::NoIcon);
    m_hideTimer.start();
}

std::unique_ptr<Notifier> createDesktopNotifier()
{
    return std::make_unique<TrayMessageNotifier>();
}
