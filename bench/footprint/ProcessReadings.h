// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

// What /proc tells of one running process: its memory, and the counters whose growth over a span gives its CPU
// load and how often it wakes. Nothing when the process has gone.
class ProcessReadings
{
public:
    // In MiB.
    struct Memory
    {
        double rss = 0;
        double pss = 0;
        // Pages no other process maps: Private_Clean + Private_Dirty.
        double uss = 0;
        double anonymous = 0;
    };

    struct Counters
    {
        qint64 atMs = 0;
        // User and system time, in clock ticks.
        qint64 cpuTicks = 0;
        // Over every thread now alive.
        qint64 voluntarySwitches = 0;
    };

    explicit ProcessReadings(qint64 pid) : m_pid(pid) {}

    std::optional<Memory> memory() const;
    std::optional<Counters> counters() const;

    // In % of one core.
    static double cpuPercent(const Counters& from, const Counters& to);
    static double switchesPerSecond(const Counters& from, const Counters& to);

private:
    qint64 m_pid;
};
