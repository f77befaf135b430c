// SPDX-License-Identifier: GPL-3.0-or-later
// Windows tells of locks, full-screen windows and calls through window messages and its own notification
// APIs, which are not read yet: the scheduler goes on as on a desktop that cannot tell.
#include "shell/FullscreenWatcher.h"
#include "shell/RecordingWatcher.h"
#include "shell/SessionWatcher.h"

std::unique_ptr<SessionWatcher> createSessionWatcher()
{
    return nullptr;
}

std::unique_ptr<FullscreenWatcher> createFullscreenWatcher()
{
    return nullptr;
}

std::unique_ptr<RecordingWatcher> createRecordingWatcher()
{
    return nullptr;
}
