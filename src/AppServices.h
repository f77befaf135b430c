// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/Clock.h"
#include "shell/QtDesktopShell.h"
#include "src/HandOverListener.h"
#include "src/NativeCommands.h"
#include "store/KeyValueStore.h"

#ifdef Q_OS_UNIX
#include "src/TerminationSignals.h"
#endif

#include <QObject>

#include <memory>

// The running copy's native side, set up in this order: the hand-over listener, the desktop shell
// (also the login-item service and the URL opener), the key-value store, the native commands, and
// the main window, created hidden.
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
    void loadRecords();
    void bringMainWindowForward();

    SystemClock m_clock;
    std::unique_ptr<HandOverListener> m_handOver;
    QtDesktopShell m_shell;
    KeyValueStore m_store;
    NativeCommands m_commands;
#ifdef Q_OS_UNIX
    TerminationSignals m_terminationSignals;
#endif
};
