// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/WindowRole.h"
#include "shell/DesktopShell.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <optional>

class Clock;
class SettingsStore;

// The notification-area icon and the popup a click on it toggles. Runs with the main window and follows its
// settings: every update carrying showSystemTrayIcon creates or removes the icon. The desktop's tray and window
// operations report nothing, so a failure is seen in what the desktop holds afterwards: no icon after creating
// it, still one after removing it, no popup window after asking for one, a popup that did not show or hide.
class TrayController : public QObject
{
    Q_OBJECT

public:
    static constexpr auto trayIconId = "restova_main";
    static constexpr auto popupLabel = "tray";
    static constexpr auto popupAddress = "/?window=tray";

    // A click this soon after the popup hid on losing the focus is taken for the click that took the focus.
    static constexpr qint64 clickTookFocusWithinMs = 500;

    // `settings` is the main window's own holder.
    TrayController(DesktopShell& shell, SettingsStore& settings, const Clock& clock, QObject* parent = nullptr);

    static WindowOptions popupOptions();

    // Follows the settings updates, then creates the icon when the setting is on.
    void start();
    // Never fails towards the caller and never makes a second icon, not even when called again while creating.
    void initTray();
    void destroyTray();
    bool isInitialised() const { return m_initialised; }

private:
    void onSettingsUpdated(const QStringList& fields);
    void onTrayClick(QPoint physicalPosition);
    bool clickTookTheFocus();
    void onWindowCreated(const QString& label);
    void onWindowFocusLost(const QString& label);
    void togglePopup(QPoint physicalPosition);
    void showPopupAt(QPoint physicalPosition);

    DesktopShell& m_shell;
    SettingsStore& m_settings;
    const Clock& m_clock;
    bool m_started = false;
    // Holds the icon it made or found.
    bool m_initialised = false;
    bool m_creatingIcon = false;
    // Set from asking for the popup window until the desktop reports it created; the latest click waits here.
    std::optional<QPoint> m_clickAwaitingPopup;
    // When the popup last hid on losing the focus, until the next click.
    std::optional<qint64> m_hiddenOnFocusLossAtMs;
};
