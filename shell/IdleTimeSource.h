// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

// One way of asking the desktop how long ago the last keyboard or mouse input was.
// Free of Qt, because the Windows implementation is plain Win32.
class IdleTimeSource
{
public:
    virtual ~IdleTimeSource() = default;
    // Milliseconds since the last input; 0 when the query fails.
    virtual std::uint32_t idleMs() = 0;
};

// The first way this desktop offers that answers, or nothing when it offers none.
std::unique_ptr<IdleTimeSource> createSystemIdleTimeSource();
