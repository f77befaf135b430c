// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a window is for; it travels in the `window` parameter of the page address it opens with.
enum class WindowRole {
    Main,
    Tray,
    Break,
};

// The label of the program's one main window.
inline constexpr auto mainWindowLabel = "main";

// Any value but "tray" or "break", or none, is the main role.
WindowRole windowRoleOf(const QString& pageAddress);
