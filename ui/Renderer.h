// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window is drawn by the CPU: the program's views are small, and no GPU driver is loaded for
// them, which keeps the program light while it waits in the tray. Call before the application exists.
void useSoftwareRenderer();
