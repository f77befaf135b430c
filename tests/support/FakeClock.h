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

    qint64 nowMs() const override { return m_now; }
    void setNowMs(qint64 ms) { m_now = ms; }
    void advanceMs(qint64 ms) { m_now += ms; }

private:
    qint64 m_now;
};
