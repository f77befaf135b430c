// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Notifier.h"

void Notifier::reportFailure(const QString& error, const FailureHandler& onFailure)
{
    if (onFailure)
        onFailure(error);
    else
        qWarning("Notification failed: %s", qUtf8Printable(error));
}
