// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PlatformLog.h"

#include "shell/ShellLog.h"

#include <QtGlobal>

// Passes the message as an argument to a fixed format, so percent signs in it print unchanged.
void logPlatformWarning(const std::string& message)
{
    qCWarning(lcShell, "%s", message.c_str());
}
