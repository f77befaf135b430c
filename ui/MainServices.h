// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/AudioService.h"
#include "scheduler/IdleMonitor.h"
#include "scheduler/Scheduler.h"
#include "ui/AutostartSync.h"
#include "ui/tray/TrayController.h"

#include <QObject>

#include <functional>

class AudioOutput;
class BreakStore;
class Clock;
class DesktopShell;
class KeyValueStore;
class SettingsStore;
class StatusStore;

// What the program has once, whichever window asks.
struct ProgramParts
{
    const Clock& clock;
    KeyValueStore& store;
    DesktopShell& shell;
    StatusStore& status;
    AudioOutput& audioOutput;
    std::function<void()> quitApp;
};

// The services the main window starts and owns: the scheduler with its idle monitor and cues, the
// login-item sync, the tray icon and the close policy. Gone with the main window, which stops the scheduler.
class MainServices : public QObject
{
    Q_OBJECT

public:
    static constexpr auto mainWindowLabel = "main";

    // `settings` and `breaks` are the main window's own holders; `mainWindow` is where input counts
    // as activity when the desktop cannot tell the idle time.
    MainServices(const ProgramParts& parts, SettingsStore& settings, BreakStore& breaks, QObject* mainWindow);
    ~MainServices() override;

    // Each step is started without waiting for the one before.
    void start();

    Scheduler& scheduler() { return m_scheduler; }
    AudioService& audio() { return m_audio; }

private:
    bool allowMainWindowClose();

    ProgramParts m_parts;
    SettingsStore& m_settings;
    IdleMonitor m_idle;
    AudioService m_audio;
    Scheduler m_scheduler;
    AutostartSync m_autostart;
    TrayController m_tray;
};
