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

// How long the main window and the tray popup keep their views once hidden: reopened soon after, they come back at
// once; later, their views are made again, and until then the memory they held is the system's.
inline constexpr int hiddenViewKeptForMs = 30'000;

// Any value but "tray" or "break", or none, is the main role.
WindowRole windowRoleOf(const QString& pageAddress);
