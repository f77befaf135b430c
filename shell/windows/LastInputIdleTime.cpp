// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/windows/LastInputIdleTime.h"

#include "shell/IdleArithmetic.h"
#include "shell/PlatformLog.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

std::uint32_t LastInputIdleTime::idleMs()
{
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info)) {
        logPlatformWarning("GetLastInputInfo failed with error " + std::to_string(GetLastError()));
        return 0;
    }
    return ticksElapsed(info.dwTime, GetTickCount());
}

std::unique_ptr<IdleTimeSource> createSystemIdleTimeSource()
{
    return std::make_unique<LastInputIdleTime>();
}
