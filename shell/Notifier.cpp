// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Notifier.h"

#include "shell/ShellLog.h"

// Hands a failure to the caller's handler, or writes it to the log when no handler was given.
void Notifier::reportFailure(const QString& error, const FailureHandler& onFailure)
{
    if (onFailure)
        onFailure(error);
    else
        qCWarning(lcShell, "Notification failed: %s", qUtf8Printable(error));
}
