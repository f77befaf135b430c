// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/DesktopShell.h"

#include <QSet>

#include <functional>

// A desktop that is only a notification area: it counts the icons made and removed, can refuse to keep
// them, and can run a step while an icon is being made. Every other operation does nothing.
class CountingTrayShell final : public DesktopShell
{
    Q_OBJECT

public:
    using DesktopShell::DesktopShell;

    bool hasTrayIcon(const QString& id) const override { return m_icons.contains(id); }
    void createTrayIcon(const QString& id, const QString&, const QImage&, TrayClickHandler) override
    {
        ++created;
        if (whileCreating)
            std::exchange(whileCreating, {})();
        if (!refusesIcons)
            m_icons.insert(id);
    }
    void removeTrayIcon(const QString& id) override
    {
        ++removed;
        if (!keepsRemovedIcons)
            m_icons.remove(id);
    }

    int created = 0;
    int removed = 0;
    bool refusesIcons = false;
    bool keepsRemovedIcons = false;
    // Runs once, inside the next icon creation.
    std::function<void()> whileCreating;

    void createWindow(const QString&, const QString&, const WindowOptions&) override {}
    bool hasWindow(const QString&) const override { return false; }
    void showWindow(const QString&) override {}
    void hideWindow(const QString&) override {}
    void focusWindow(const QString&) override {}
    bool isWindowVisible(const QString&) const override { return false; }
    void moveWindow(const QString&, QPoint) override {}
    void closeWindow(const QString&) override {}
    void setCloseHandler(const QString&, CloseHandler) override {}
    QList<MonitorInfo> monitors() const override { return {}; }
    std::optional<MonitorInfo> currentMonitor(const QString&) const override { return std::nullopt; }
    QImage applicationIcon() const override { return {}; }
    void showNotification(const QString&, const QString&, NotificationFailureHandler) override {}
    bool isLoginItemRegistered() const override { return false; }
    bool registerLoginItem() override { return false; }
    bool unregisterLoginItem() override { return false; }
    bool openUrl(const QUrl&, QString*) override { return false; }
    std::optional<quint32> systemIdleTimeMs() override { return std::nullopt; }
    bool prefersDarkAppearance() override { return false; }

private:
    QSet<QString> m_icons;
};
