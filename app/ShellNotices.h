// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/Notices.h"

// Lets code that knows only the Notices interface show notifications through the desktop shell.
class DesktopShell;

// Notifications through the desktop shell.
class ShellNotices final : public Notices
{
public:
    explicit ShellNotices(DesktopShell& shell) : m_shell(shell) {}

    void show(const QString& title, const QString& body, FailureHandler onFailure, const NoticeActions& actions = {},
              NoticeActionHandler onAction = {}) override;

private:
    // Held by reference, so the shell must outlive this object.
    DesktopShell& m_shell;
};
