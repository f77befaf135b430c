// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/StartupLog.h"

// Defines the lcStartup category that start-up and termination-signal warnings are logged under.
Q_LOGGING_CATEGORY(lcStartup, "restova.startup")
