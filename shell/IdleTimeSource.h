// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class Clock;

// One way of asking the desktop how long ago the last keyboard or mouse input was.
// Free of Qt, because the Windows implementation is plain Win32.
class IdleTimeSource
{
public:
    // Milliseconds since the last input, or nothing when the desktop cannot tell.
    using Answer = std::function<void(std::optional<std::uint32_t> idleMs)>;

    virtual ~IdleTimeSource() = default;
    // Answers once, at once or later on this thread; never waits for another process. A query still open when
    // the source is destroyed is never answered.
    virtual void queryIdleMs(Answer onAnswer) = 0;
};

// The ways this desktop offers, found at the first query and, while none answers, looked for again now and then
// by `clock`, which must outlive the source.
std::unique_ptr<IdleTimeSource> createSystemIdleTimeSource(const Clock& clock);
