// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The desktop's own light or dark setting, read now; nothing when the desktop does not say.
// Free of Qt, because the Windows implementation is plain Win32.
std::optional<bool> desktopPrefersDark();
