// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ShellLog.h"

// Defines the category under which the shell's log messages are filtered.
Q_LOGGING_CATEGORY(lcShell, "restova.shell")
