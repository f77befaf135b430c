// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainServices.h"

#include "app/AppLog.h"
#include "app/TrayAbsence.h"
#include "history/BreakHistory.h"
#include "model/SettingsStore.h"
#include "shell/DesktopShell.h"

namespace {

// Builds the program's services around one settings store and one break store, both loaded before
// the services that use them are constructed. The constructor wires the shell's window reports;
// start() then runs once, when the main window is reported created. It initialises the scheduler
// and the login item, decides whether to show the window, starts the tray and installs the close
// handler. While the tray icon setting is on, closing hides the window; otherwise it quits the
// program.
SettingsStore* loadedSettings(const ProgramParts& parts, QObject* owner)
{
    DesktopShell& shell = parts.shell;
    auto* settings = new SettingsStore(
        parts.store, [&shell] { return shell.prefersDarkAppearance(); }, owner);
    settings->loadSettings();
    return settings;
}

BreakStore* loadedBreaks(const ProgramParts& parts, QObject* owner)
{
    auto* breaks = new BreakStore(parts.store, owner);
    breaks->loadBreaks();
    return breaks;
}

} // namespace

// Members are built in the order the header declares them, so the stores must stay declared ahead
// of the services that take references to them, and the scheduler after everything it is handed.
MainServices::MainServices(const ProgramParts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_settings(loadedSettings(parts, this)), m_breaks(loadedBreaks(parts, this)),
      m_systemIdleTime(parts.shell), m_notices(parts.shell), m_breakWindows(parts.shell, parts.prepareBreakViews),
      m_moment(parts.shell), m_idle(parts.clock, *m_settings, parts.status, m_systemIdleTime),
      m_audio(*m_settings, m_notices, parts.audioOutput),
      m_scheduler({parts.clock, parts.store, *m_settings, *m_breaks, parts.status, m_breakWindows, m_notices, m_audio,
                   m_idle, m_moment, parts.history}),
      m_autostart(*m_settings, parts.shell), m_tray(parts.shell, *m_settings, parts.clock)
{
    // The services need the window known to the shell, which it is once reported created.
    m_startOnCreation = connect(&parts.shell, &DesktopShell::windowCreated, this, [this](const QString& created) {
        if (created != QLatin1String(mainWindowLabel))
            return;
        // Dropped before starting, so a main window created again later does not start the
        // services twice.
        disconnect(m_startOnCreation);
        start();
    });
    // Applied once by hand because the stored settings were loaded before the connection below
    // exists; afterwards only updates naming the field matter.
    const auto followHistorySetting = [this] { m_parts.history.setRecording(m_settings->settings().keepBreakHistory); };
    followHistorySetting();
    connect(m_settings, &SettingsStore::settingsUpdated, this, [followHistorySetting](const QStringList& fields) {
        if (fields.contains(QLatin1String("keepBreakHistory")))
            followHistorySetting();
    });
    // The scheduler stops with the main window: the program is ending.
    connect(&parts.shell, &DesktopShell::windowDestroyed, this, [this](const QString& destroyed) {
        if (destroyed == QLatin1String(mainWindowLabel))
            m_scheduler.stop();
    });
}

MainServices::~MainServices()
{
    // Stopped while the members it refers to are all still alive; this may follow an earlier stop
    // from the window's destruction.
    m_scheduler.stop();
}

void MainServices::setMainWindow(QObject* window)
{
    m_idle.setActivitySource(window);
}

void MainServices::start()
{
    const QString label = QString::fromLatin1(mainWindowLabel);
    m_scheduler.init();
    m_autostart.init();
    if (!startsMinimized())
        m_parts.shell.showWindow(label);
    m_tray.start();
    m_parts.shell.setCloseHandler(label, [this] { return allowMainWindowClose(); });
}

bool MainServices::startsMinimized() const
{
    if (!m_settings->settings().startMinimized)
        return false;
    // With the icon setting on but no tray on the desktop, the result is NoTrayOnDesktop, so the
    // window is shown despite the setting.
    switch (trayAbsence(m_settings->settings().showSystemTrayIcon, m_parts.shell.isTrayAvailable())) {
    case TrayAbsence::None:
        return true;
    case TrayAbsence::IconOff:
        qCInfo(lcSystem, "[System] Start minimized skipped: the tray icon is off");
        return false;
    case TrayAbsence::NoTrayOnDesktop:
        qCInfo(lcSystem, "[System] Start minimized skipped: the desktop shows no tray icons");
        return false;
    }
    return false;
}

bool MainServices::allowMainWindowClose()
{
    // Read at the moment of closing: the setting may have changed since start.
    if (m_settings->settings().showSystemTrayIcon) {
        m_parts.shell.hideWindow(QString::fromLatin1(mainWindowLabel));
        return false;
    }
    m_parts.quitApp();
    return true;
}
