// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Clock.h"

// A clock that stands still until the test moves it.
class FakeClock final : public Clock
{
public:
    // 2026-03-02 10:00:00 UTC, a Monday.
    static constexpr qint64 defaultStart = 1772445600000;

    explicit FakeClock(qint64 startMs = defaultStart) : m_now(startMs) {}

    qint64 nowMs() const override
    {
        const qint64 now = m_now;
        m_now += m_stepPerRead;
        return now;
    }
    void setNowMs(qint64 ms) { m_now = ms; }
    void advanceMs(qint64 ms) { m_now += ms; }
    // Every reading moves the clock on by `ms`, as a real clock moves between two readings.
    void setStepPerRead(qint64 ms) { m_stepPerRead = ms; }

private:
    mutable qint64 m_now;
    qint64 m_stepPerRead = 0;
};
