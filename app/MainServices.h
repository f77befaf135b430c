// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AutostartSync.h"
#include "app/ShellBreakWindows.h"
#include "app/ShellDesktopMoment.h"
#include "app/ShellIdleTime.h"
#include "app/ShellNotices.h"
#include "app/TrayController.h"
#include "app/WindowRole.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "scheduler/AudioService.h"
#include "scheduler/IdleMonitor.h"
#include "scheduler/Scheduler.h"

#include <QObject>

#include <functional>

class AudioOutput;
class BreakHistory;
class Clock;
class DesktopShell;
class KeyValueStore;
class StatusStore;

// What the program has once, whichever window asks.
struct ProgramParts
{
    const Clock& clock;
    KeyValueStore& store;
    DesktopShell& shell;
    StatusStore& status;
    AudioOutput& audioOutput;
    BreakHistory& history;
    std::function<void()> quitApp;
    // Makes the views of break windows ready ahead of a break.
    std::function<void()> prepareBreakViews;
};

// The program's services: the scheduler with its idle monitor and cues, the login-item sync, the tray
// icon and the close policy, on the main window's own settings and break list, which the main window's
// views edit. Made at start, before the main window, which is drawn only once first shown; they start
// when the main window is reported created, and the scheduler stops when it is destroyed.
class MainServices : public QObject
{
    Q_OBJECT

public:
    // Both records are loaded here, before any service reads them.
    explicit MainServices(const ProgramParts& parts, QObject* parent = nullptr);
    ~MainServices() override;

    SettingsStore& settings() { return *m_settings; }
    BreakStore& breaks() { return *m_breaks; }
    Scheduler& scheduler() { return m_scheduler; }
    AudioService& audio() { return m_audio; }
    BreakHistory& history() { return m_parts.history; }
    // Input on the main window counts as activity when the desktop cannot tell the idle time.
    void setMainWindow(QObject* window);

private:
    // Each step is started without waiting for the one before.
    void start();
    // "Start Minimized", where the tray icon can bring the window back; says so when it cannot.
    bool startsMinimized() const;
    bool allowMainWindowClose();

    ProgramParts m_parts;
    // Children, so QML never takes them for its own.
    SettingsStore* m_settings;
    BreakStore* m_breaks;
    ShellIdleTime m_systemIdleTime;
    ShellNotices m_notices;
    ShellBreakWindows m_breakWindows;
    ShellDesktopMoment m_moment;
    IdleMonitor m_idle;
    AudioService m_audio;
    Scheduler m_scheduler;
    AutostartSync m_autostart;
    TrayController m_tray;
    QMetaObject::Connection m_startOnCreation;
};
