// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellIdleTime.h"

#include "shell/DesktopShell.h"

// Hands the idle-time question, its receiver and answer handler to the shell.
void ShellIdleTime::query(const QObject* receiver, AnswerHandler onAnswer)
{
    m_shell.querySystemIdleTime(receiver, std::move(onAnswer));
}
