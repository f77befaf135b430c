// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellDesktopMoment.h"

#include "shell/DesktopShell.h"

// Adapts the desktop shell to the interface the scheduler asks about the user's situation. Lock
// and sleep changes are relayed signal to signal, while the queries go straight to the shell and
// keep no copy here, so each answer is the shell's current one.
ShellDesktopMoment::ShellDesktopMoment(DesktopShell& shell, QObject* parent) : DesktopMoment(parent), m_shell(shell)
{
    connect(&shell, &DesktopShell::sessionLockChanged, this, &DesktopMoment::sessionLockChanged);
    connect(&shell, &DesktopShell::sleepChanged, this, &DesktopMoment::sleepChanged);
}

void ShellDesktopMoment::watchSession()
{
    m_shell.watchSession();
}

void ShellDesktopMoment::watchDoNotDisturb(bool on)
{
    m_shell.watchDoNotDisturb(on);
}

bool ShellDesktopMoment::isSessionLocked() const
{
    return m_shell.isSessionLocked();
}

std::optional<QRect> ShellDesktopMoment::fullscreenWindow() const
{
    return m_shell.fullscreenWindow();
}

bool ShellDesktopMoment::isCallRunning() const
{
    return m_shell.isCallRunning();
}
