// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window is drawn by the CPU, so no GPU driver is loaded: the program's views are small, and it stays
// light while it waits in the tray. Call before the application exists.
void prepareSoftwareDrawing();
