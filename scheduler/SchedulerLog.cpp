// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/SchedulerLog.h"

// Defines the two logging categories under the names that logging rules match.
Q_LOGGING_CATEGORY(lcScheduler, "restova.scheduler")
Q_LOGGING_CATEGORY(lcAudio, "restova.audio")
