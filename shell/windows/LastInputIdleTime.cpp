// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/windows/LastInputIdleTime.h"

#include "shell/IdleArithmetic.h"
#include "shell/PlatformLog.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

// Answers the system's idle time before queryIdleMs returns, from the tick of the last input and
// the tick of now. Both are 32-bit millisecond counts that wrap after about 49.7 days. A failed
// query is logged and answered with no value.
void LastInputIdleTime::queryIdleMs(Answer onAnswer)
{
    LASTINPUTINFO info{};
    // GetLastInputInfo fails unless cbSize holds the structure's size.
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info)) {
        logPlatformWarning("GetLastInputInfo failed with error " + std::to_string(GetLastError()));
        onAnswer(std::nullopt);
        return;
    }
    onAnswer(ticksElapsed(info.dwTime, GetTickCount()));
}

std::unique_ptr<IdleTimeSource> createSystemIdleTimeSource(const Clock&)
{
    return std::make_unique<LastInputIdleTime>();
}
