// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/Notifier.h"

// Notifications through the freedesktop.org notification service on the session bus.
class DBusNotifier final : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;
    void show(const QString& title, const QString& body, FailureHandler onFailure) override;
};
