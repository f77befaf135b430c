// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainServices.h"

#include "model/SettingsStore.h"
#include "shell/DesktopShell.h"

// Builds the main window's services, starts them and decides what closing that window does.
// Members are built in declaration order, so the idle monitor and audio exist before the scheduler
// that is given both. start() then brings the services up and installs allowMainWindowClose() as
// the close handler.
MainServices::MainServices(const ProgramParts& parts, SettingsStore& settings, BreakStore& breaks,
                           QObject* mainWindow)
    : QObject(mainWindow), m_parts(parts), m_settings(settings),
      m_idle(parts.clock, settings, parts.status, parts.shell),
      m_audio(settings, parts.shell, parts.audioOutput),
      m_scheduler({parts.clock, parts.store, settings, breaks, parts.status, parts.shell, m_audio, m_idle}),
      m_autostart(settings, parts.shell), m_tray(parts.shell, settings)
{
    m_idle.setActivitySource(mainWindow);
}

MainServices::~MainServices()
{
    // Stopped while the members still exist, as their destructors run after this body.
    m_scheduler.stop();
}

void MainServices::start()
{
    const QString label = QString::fromLatin1(mainWindowLabel);
    m_scheduler.init();
    m_autostart.init();
    if (!m_settings.settings().startMinimized)
        m_parts.shell.showWindow(label);
    m_tray.start();
    m_parts.shell.setCloseHandler(label, [this] { return allowMainWindowClose(); });
}

// False keeps the window, and with it the services it owns, alive behind the tray icon.
bool MainServices::allowMainWindowClose()
{
    // Read at the moment of closing: the setting may have changed since start.
    if (m_settings.settings().showSystemTrayIcon) {
        m_parts.shell.hideWindow(QString::fromLatin1(mainWindowLabel));
        return false;
    }
    m_parts.quitApp();
    return true;
}
