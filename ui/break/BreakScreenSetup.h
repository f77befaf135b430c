// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/BreakPage.h"
#include "model/BreakDefinition.h"

#include <QString>

// What a break screen settles when it starts: the texts and pictogram it shows and when skipping
// becomes allowed. The stored schedule with the page's id wins over the page's own texts and lock,
// which serve quick breaks and schedules deleted meanwhile.
struct BreakScreenSetup
{
    static constexpr auto fallbackName = "Break Time";
    static constexpr auto fallbackDescription = "Time to take a step back and relax.";
    static constexpr auto fallbackIcon = "Coffee";

    QString name;
    QString description;
    // One of the eight break pictograms; any other name draws the cup.
    QString iconName;
    qint64 lockSeconds = 0;
    // Milliseconds since the epoch; measured from 0 when the page has no start time.
    qint64 skipAllowedAt = 0;

    static BreakScreenSetup from(const BreakPage& parameters, const BreakList& breaks, int defaultSkipLockDuration);
};
