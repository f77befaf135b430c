// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/FreedHeap.h"

#include <malloc.h>

void returnFreedHeap()
{
    // glibc gives back the free pages inside the heap too, not only its top.
    malloc_trim(0);
}
