// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Notifier.h"

#include <QList>

#include <optional>

class QDBusPendingCallWatcher;

// Notifications through the freedesktop.org notification service on the session bus. A service that reads
// markup in the body gets it escaped, so that a break named "Tea & <Cake>" shows as named; one that shows actions
// gets the buttons. What it does is asked once, before the first notification; notifications shown meanwhile
// wait for the answer. A pressed button is heard from the service's owner alone.
class DBusNotifier final : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;
    void show(const QString& title, const QString& body, FailureHandler onFailure, const NoticeActions& actions,
              NoticeActionHandler onAction) override;

private slots:
    void takeActionInvoked(uint id, const QString& key);
    void takeNotificationClosed(uint id, uint reason);

private:
    struct Capabilities
    {
        bool readsBodyMarkup = false;
        bool showsActions = false;
    };

    struct Notification
    {
        QString title;
        QString body;
        FailureHandler onFailure;
        NoticeActions actions;
        NoticeActionHandler onAction;
    };

    // One shown with actions, until the service tells it closed.
    struct Shown
    {
        uint id;
        NoticeActions actions;
        NoticeActionHandler onAction;
    };

    void askCapabilities();
    void takeCapabilities(QDBusPendingCallWatcher* finished);
    void send(const Notification& notification);
    bool listenForActions();
    void remember(Shown shown);

    std::optional<Capabilities> m_capabilities;
    QList<Notification> m_waiting;
    std::optional<bool> m_hearsActions;
    QList<Shown> m_shown; // oldest first
};
