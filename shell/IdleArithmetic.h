// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Milliseconds between two readings of a 32-bit millisecond tick counter. Unsigned arithmetic wraps modulo 2^32,
// so the answer stays right when the counter rolls over after about 49.7 days.
constexpr std::uint32_t ticksElapsed(std::uint32_t earlierTick, std::uint32_t laterTick)
{
    return laterTick - earlierTick;
}
