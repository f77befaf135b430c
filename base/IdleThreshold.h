// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shortest idle threshold the settings hold, in minutes. Below the records because the desktop's idle
// notices must come no later than it.
inline constexpr int minimumIdleThresholdMinutes = 1;
