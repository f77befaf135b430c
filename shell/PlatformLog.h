// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Lets the Win32 code, which cannot include Qt, write its failures to Qt's log.
void logPlatformWarning(const std::string& message);
