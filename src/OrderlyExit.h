// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asks the event loop to end with exit code 0; the store is saved on the way out. Returns at once.
// Without an application to ask, the process ends at once with code 0.
void requestOrderlyExit();
