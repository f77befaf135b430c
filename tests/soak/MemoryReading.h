// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

// This process's memory as the kernel sums it up, in KiB: the resident set, and the part of it no other process
// shares (USS, the private clean and dirty pages).
struct MemoryReading
{
    qint64 rssKib = 0;
    qint64 ussKib = 0;

    // Nothing where the kernel gives no summary (/proc/self/smaps_rollup).
    static std::optional<MemoryReading> ofThisProcess();
};
