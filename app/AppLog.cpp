// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppLog.h"

// Defines the two logging categories that the services write to.
Q_LOGGING_CATEGORY(lcSystem, "restova.system")
Q_LOGGING_CATEGORY(lcTray, "restova.tray")
