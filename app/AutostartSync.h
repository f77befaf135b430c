// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class DesktopShell;
class SettingsStore;

// Keeps the login item in step with the launchAtStartup setting: brought in line at every start,
// then changed only when the setting changes.
class AutostartSync : public QObject
{
    Q_OBJECT

public:
    AutostartSync(const SettingsStore& settings, DesktopShell& shell, QObject* parent = nullptr);

    void init();
    // Never fails towards its caller: a failure is logged and not retried.
    void applyAutostart(bool enabled);

private:
    const SettingsStore& m_settings;
    DesktopShell& m_shell;
    bool m_initialized = false;
    bool m_prevLaunchAtStartup = false;
};
