// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AutostartSync.h"

#include "app/AppLog.h"
#include "model/SettingsStore.h"
#include "shell/DesktopShell.h"

#include <QDebug>

// Compares the launch-at-startup setting with the login item the shell reports and registers or
// removes the item when they differ. init() does this once, then listens for settings changes and
// repeats it when the value differs from the last one seen. That value is remembered before the
// attempt, so a later change to some other setting does not repeat a failed one.
AutostartSync::AutostartSync(const SettingsStore& settings, DesktopShell& shell, QObject* parent)
    : QObject(parent), m_settings(settings), m_shell(shell)
{
}

void AutostartSync::init()
{
    // A second connection would handle each settings change twice.
    if (m_initialized)
        return;
    m_prevLaunchAtStartup = m_settings.settings().launchAtStartup;
    connect(&m_settings, &SettingsStore::settingsChanged, this, [this](const AppSettings& settings) {
        if (settings.launchAtStartup == m_prevLaunchAtStartup)
            return;
        m_prevLaunchAtStartup = settings.launchAtStartup;
        applyAutostart(m_prevLaunchAtStartup);
    });
    applyAutostart(m_prevLaunchAtStartup);
    m_initialized = true;
}

void AutostartSync::applyAutostart(bool enabled)
{
    // Asks the shell rather than trusting a remembered state, so an item that already matches is
    // left untouched.
    const bool registered = m_shell.isLoginItemRegistered();
    if (enabled == registered)
        return;
    const bool done = enabled ? m_shell.registerLoginItem() : m_shell.unregisterLoginItem();
    if (!done) {
        qCWarning(lcSystem).noquote()
            << "[System] Failed to apply autostart setting (plugin might not be installed or configured)."
            << (enabled ? "The login item could not be registered." : "The login item could not be removed.");
        return;
    }
    qCInfo(lcSystem).noquote() << (enabled ? "[System] Autostart enabled" : "[System] Autostart disabled");
}
