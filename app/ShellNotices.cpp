// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellNotices.h"

#include "shell/DesktopShell.h"

// Passes a notice to the shell unchanged; both handlers are moved, so the shell's call receives
// them without another copy.
void ShellNotices::show(const QString& title, const QString& body, FailureHandler onFailure,
                        const NoticeActions& actions, NoticeActionHandler onAction)
{
    m_shell.showNotification(title, body, std::move(onFailure), actions, std::move(onAction));
}
