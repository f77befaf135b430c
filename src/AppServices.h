// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/AudioOutputModule.h"
#include "app/MainServices.h"
#include "base/Clock.h"
#include "history/BreakHistory.h"
#include "scheduler/StatusStore.h"
#include "shell/QtDesktopShell.h"
#include "src/HandOverListener.h"
#include "src/InterfaceModule.h"
#include "src/NativeCommands.h"
#include "store/KeyValueStore.h"

#ifdef Q_OS_UNIX
#include "src/TerminationSignals.h"
#endif

#include <QObject>

#include <memory>

// The running copy, set up in this order: the key-value store, the hand-over listener, the desktop
// shell (also the login-item service and the URL opener), the native commands, the program's services,
// and the main window, created hidden, whose creation starts them. The services and what the windows'
// views share are declared before the shell, so they outlive every window.
class AppServices : public QObject
{
    Q_OBJECT

public:
    // Without the single-instance lock (its holder did not answer) this copy runs but does not
    // listen for later starts: listening would take the channel away from the copy that holds it.
    // `clock` is the time of every part and must outlive them: the program's own, or a test's.
    AppServices(const Clock& clock, bool ownsInstanceLock, QObject* parent = nullptr);

    DesktopShell& shell() { return m_shell; }
    // The scheduler, the main window's records and the history, for a caller that drives the program itself.
    MainServices& services() { return *m_services; }
    KeyValueStore& store() { return m_store; }
    NativeCommands& commands() { return m_commands; }

private:
    void createMainWindow();
    void quitApp();

    const Clock& m_clock;
    KeyValueStore m_store;
    // Outlives the services, whose last events it writes as it goes.
    BreakHistory m_history;
    StatusStore m_status;
    AudioOutputModule m_audioOutput;
    ProgramParts m_parts;
    std::unique_ptr<MainServices> m_services;
    InterfaceModule m_interface;
    std::unique_ptr<HandOverListener> m_handOver;
    QtDesktopShell m_shell;
    NativeCommands m_commands;
#ifdef Q_OS_UNIX
    TerminationSignals m_terminationSignals;
#endif
};
