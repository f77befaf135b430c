// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why there is no tray icon to bring the main window back by: then "Start Minimized" cannot be followed, or
// the program would run with nothing to find it by.
enum class TrayAbsence {
    None,
    IconOff,
    NoTrayOnDesktop,
};

// A desktop without a tray comes first: switching the icon on would not help there.
TrayAbsence trayAbsence(bool trayIconOn, bool trayAvailable);
