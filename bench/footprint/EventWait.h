// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>

// Waiting that keeps the event loop in its poll, so what a watched process prints is stamped the moment it comes
// (QTest::qWait sleeps in steps of 10 ms between its rounds of events).
class EventWait
{
public:
    // The wall clock, in ms since the epoch, as the programs measured read it.
    static qint64 now();
    // True once `done` holds; false if `deadline` (ms since the epoch) passes first.
    static bool until(const std::function<bool()>& done, qint64 deadline);
    // Runs the event loop until `moment`.
    static void until(qint64 moment);
};
