// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/HandOverAnswer.h"

#include "app/WindowRole.h"
#include "shell/DesktopShell.h"

// Brings up the main window for a hand-over, checking first that it exists; otherwise the
// hand-over is dropped.
void answerHandOver(DesktopShell& shell, const QByteArray& activationToken)
{
    const QString label = QString::fromLatin1(mainWindowLabel);
    if (!shell.hasWindow(label))
        return;
    shell.showWindow(label, activationToken);
    shell.focusWindow(label);
}
