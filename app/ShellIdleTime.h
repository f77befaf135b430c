// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/SystemIdleTime.h"

class DesktopShell;

// The desktop's idle time, as the shell tells it.
class ShellIdleTime final : public SystemIdleTime
{
public:
    explicit ShellIdleTime(DesktopShell& shell) : m_shell(shell) {}

    void query(const QObject* receiver, AnswerHandler onAnswer) override;

private:
    DesktopShell& m_shell;
};
