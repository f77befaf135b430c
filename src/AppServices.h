// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Clock.h"
#include "scheduler/AudioOutputModule.h"
#include "scheduler/StatusStore.h"
#include "shell/QtDesktopShell.h"
#include "src/HandOverListener.h"
#include "src/NativeCommands.h"
#include "store/KeyValueStore.h"
#include "ui/InterfaceWindows.h"
#include "ui/Program.h"

#ifdef Q_OS_UNIX
#include "src/TerminationSignals.h"
#endif

#include <QObject>

#include <memory>

// The running copy, set up in this order: the key-value store, the hand-over listener, the desktop
// shell (also the login-item service and the URL opener), the native commands, and the main window,
// created hidden, whose start-up runs the program's services. What the windows' views share is
// made first, so it outlives every window.
class AppServices : public QObject
{
    Q_OBJECT

public:
    static constexpr auto mainWindowLabel = "main";

    // Without the single-instance lock (its holder did not answer) this copy runs but does not
    // listen for later starts: listening would take the channel away from the copy that holds it.
    explicit AppServices(bool ownsInstanceLock, QObject* parent = nullptr);

    DesktopShell& shell() { return m_shell; }
    KeyValueStore& store() { return m_store; }
    NativeCommands& commands() { return m_commands; }

private:
    void createMainWindow();
    void bringMainWindowForward();
    void quitApp();

    SystemClock m_clock;
    KeyValueStore m_store;
    StatusStore m_status;
    AudioOutputModule m_audioOutput;
    Program m_program;
    InterfaceWindows m_windows;
    std::unique_ptr<HandOverListener> m_handOver;
    QtDesktopShell m_shell;
    NativeCommands m_commands;
#ifdef Q_OS_UNIX
    TerminationSignals m_terminationSignals;
#endif
};
