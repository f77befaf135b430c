// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Moments.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

// The idle time a desktop tells by notices rather than a count: "idled" once the seat has had no input for the
// timeout, "resumed" at the next input. Until the timeout has passed it cannot tell apart a user who typed a
// moment ago from one who left, so it answers 0 then; the timeout must be no longer than any idle threshold.
class IdleNotificationState
{
public:
    explicit constexpr IdleNotificationState(std::uint32_t timeoutMs) : m_timeoutMs(timeoutMs) {}

    constexpr std::uint32_t timeoutMs() const { return m_timeoutMs; }

    // A second notice without a resumption between keeps the first moment: no input has been seen since.
    constexpr void idled(qint64 nowMs)
    {
        if (!m_idledAtMs)
            m_idledAtMs = nowMs;
    }
    constexpr void resumed() { m_idledAtMs.reset(); }

    // The timeout plus the time since the notice; never less than the timeout while idle, even when the clock
    // has been set back since.
    std::uint32_t idleMs(qint64 nowMs) const
    {
        if (!m_idledAtMs)
            return 0;
        const qint64 sinceNotice = std::max<qint64>(0, Moments::between(*m_idledAtMs, nowMs));
        return std::uint32_t(
            std::min<qint64>(Moments::later(sinceNotice, m_timeoutMs), std::numeric_limits<std::uint32_t>::max()));
    }

private:
    std::uint32_t m_timeoutMs;
    std::optional<qint64> m_idledAtMs;
};
