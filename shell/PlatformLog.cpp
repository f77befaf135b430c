// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PlatformLog.h"

#include <QtGlobal>

void logPlatformWarning(const std::string& message)
{
    qWarning("%s", message.c_str());
}
