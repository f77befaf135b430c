// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceLog.h"

// Defines the logging category that the interface's warnings are written under.
Q_LOGGING_CATEGORY(lcInterface, "restova.interface")
