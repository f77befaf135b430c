// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CompositorDesktop.h"

#include <QDBusConnection>
#include <QJsonValue>

// GNOME Shell on Wayland, headless, in unsafe mode so that the test can ask it about its windows, with its
// AppIndicator extension for the tray, its own notification server, dconf and the desktop portal. Input comes
// through mutter's remote desktop interface, as from a user at the machine.
class GnomeDesktop final : public CompositorDesktop
{
public:
    GnomeDesktop();
    ~GnomeDesktop() override;

    bool start() override;
    // Its name in the table of results.
    static QString name() { return QStringLiteral("GNOME Shell (Wayland)"); }
    bool activate(const QString& windowId) override;
    bool requestClose(const QString& windowId) override;
    bool requestMinimize(const QString& windowId) override;
    bool pressKey(quint32 keysym) override;
    bool nudgePointer() override;
    QStringList notices() const override;
    QStringList trayItems() const override;
    std::optional<QString> activationToken() override;
    QString idleService() const override { return QStringLiteral("org.gnome.Mutter.IdleMonitor"); }

    // Sets one key of the desktop's settings, as GNOME's own settings would, e.g.
    // ("org.gnome.desktop.interface", "color-scheme", "prefer-dark").
    bool setDesktopSetting(const QString& schema, const QString& key, const QString& value) const;
    // Takes a picture of the whole desktop, as the shell draws it.
    bool screenshot(const QString& filePath) const;

protected:
    std::optional<QJsonValue> evaluate(const QString& script) const override;
    QString windowsScript() const override;

private:
    bool startShell();
    bool callRemoteDesktop(const QString& method, const QVariantList& arguments);

    QString m_connectionName;
    std::optional<QDBusConnection> m_bus;
    QString m_remoteDesktopSession;
};
