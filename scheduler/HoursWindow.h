// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AppSettings.h"
#include "model/BreakDefinition.h"

#include <QByteArray>

class ZoneOffsets;

// The zone the working hours are read in: their own, or the system's when they name none.
QByteArray zoneIdOf(const WorkingHours& hours);

// The working hours and one schedule's own days and hours, folded into one weekday set and one
// minute range, read on the wall clock of the working hours' zone. Start inclusive, end
// exclusive, one-minute resolution: seconds are not looked at.
class HoursWindow
{
public:
    HoursWindow(const WorkingHours& hours, const BreakDefinition& schedule);
    // The working hours alone, whatever any schedule allows.
    explicit HoursWindow(const WorkingHours& hours);

    bool contains(qint64 utcMs, const ZoneOffsets& zone) const;

private:
    unsigned m_weekdays = 0; // bit d set: weekday d (0 Sunday) is allowed by both
    int m_startMinute = 0;
    int m_endMinute = 0;
};
