// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MonitorInfo.h"

#include <QList>
#include <QString>

#include <optional>

// One choice under "Choose Monitor".
struct MonitorOption
{
    QString value;
    QString label;
    bool disabled = false;

    bool operator==(const MonitorOption&) const = default;
};

// One option per monitor, "value (WxH)", in the desktop's order; while the list is empty, a single
// "Loading monitors..." that cannot be chosen.
QList<MonitorOption> monitorOptions(const QList<MonitorInfo>& monitors);
// What the page stores in `selectedMonitorName` when it lists the monitors: the first monitor's choice
// while nothing is selected yet, whichever monitors the breaks target; otherwise nothing.
std::optional<QString> monitorToAdopt(const QList<MonitorInfo>& monitors, const std::optional<QString>& selected);
