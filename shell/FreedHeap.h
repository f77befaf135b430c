// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands the heap that has been freed back to the system. The C runtime keeps freed memory for reuse, so a process
// that let go of large parts (views no longer shown) would otherwise hold on to it all day.
void returnFreedHeap();
