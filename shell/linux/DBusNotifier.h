// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Notifier.h"

#include <QList>

#include <optional>

class QDBusPendingCallWatcher;

// Notifications through the freedesktop.org notification service on the session bus. A service that reads
// markup in the body gets it escaped, so that a break named "Tea & <Cake>" shows as named. Whether it does is
// asked once, before the first notification; notifications shown meanwhile wait for the answer.
class DBusNotifier final : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;
    void show(const QString& title, const QString& body, FailureHandler onFailure) override;

private:
    struct Notification
    {
        QString title;
        QString body;
        FailureHandler onFailure;
    };

    void askCapabilities();
    void takeCapabilities(QDBusPendingCallWatcher* finished);
    void send(const Notification& notification);

    std::optional<bool> m_readsBodyMarkup;
    QList<Notification> m_waiting;
};
