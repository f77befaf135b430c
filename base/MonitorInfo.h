// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

// One monitor; position and size in physical desktop pixels. The name may be empty.
struct MonitorInfo
{
    QString name;
    QPoint position;
    QSize size;

    bool operator==(const MonitorInfo&) const = default;
};

// What `selectedMonitorName` holds for the monitor at `place` (from 0) of the list: its name, or
// "Monitor N" (N counted from 1) when it has none.
QString monitorChoiceName(const MonitorInfo& monitor, qsizetype place);
