// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FreedHeap.h"

#include <malloc.h>

// Hands heap memory the C runtime no longer uses back to Windows.
void returnFreedHeap()
{
    _heapmin();
}
