// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every window is drawn by Qt Quick's software renderer (see prepareSoftwareDrawing). Call before the first
// window is made.
void useSoftwareRenderer();
