// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/AppearancePreference.h"

#include <QObject>

class QDBusMessage;
class QDBusPendingCallWatcher;

// The colour scheme of the desktop portal's settings: read once without waiting, then kept in step with the
// portal's change signal, so asking never touches the bus.
class PortalAppearance final : public QObject, public AppearancePreference
{
    Q_OBJECT

public:
    explicit PortalAppearance(std::function<void()> onFirstAnswer, QObject* parent = nullptr);

    std::optional<bool> prefersDark() const override { return m_prefersDark; }

private slots:
    void takeChange(const QDBusMessage& change);

private:
    void takeRead(QDBusPendingCallWatcher* finished);
    void take(QVariant value);

    std::function<void()> m_onFirstAnswer;
    std::optional<bool> m_prefersDark;
};
