// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CompositorDesktop.h"
#include "NotificationListener.h"
#include "StatusNotifierWatcher.h"

#include <QDBusConnection>

// KDE Plasma's compositor on Wayland, headless: KWin with Xwayland, asked about its windows through its scripting
// interface. Bare KWin has no tray host and no notification server: the test's own watcher and listener stand in
// for Plasma's on the session bus. Input comes through KWin's fake input interface, offered to the test's own
// client as Plasma offers it to its trusted programs.
class KdeDesktop final : public CompositorDesktop
{
public:
    KdeDesktop();
    ~KdeDesktop() override;

    bool start() override;
    // Its name in the table of results.
    static QString name() { return QStringLiteral("KWin (Wayland)"); }
    bool activate(const QString& windowId) override;
    bool requestClose(const QString& windowId) override;
    bool requestMinimize(const QString& windowId) override;
    bool pressKey(quint32 keysym) override;
    bool nudgePointer() override;
    QStringList notices() const override;
    QStringList trayItems() const override;
    std::optional<QString> activationToken() override;
    QString idleService() const override { return QStringLiteral("the Wayland idle notification protocol"); }

protected:
    // A KWin script gives its value by calling report(value) last.
    std::optional<QJsonValue> evaluate(const QString& script) const override;
    QString windowsScript() const override;

private:
    bool trustTestClient();
    bool startCompositor();
    std::optional<QByteArray> runClient(const QStringList& arguments) const;

    QString m_connectionName;
    std::optional<QDBusConnection> m_bus;
    NotificationListener m_notifications;
    StatusNotifierWatcher m_tray;
    mutable int m_scripts = 0;
};
