// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/DesktopShell.h"

#include <QList>
#include <QPoint>

#include <optional>

// What `selectedMonitorName` holds for the monitor at `place` (from 0) of the list: its name, or
// "Monitor N" (N counted from 1) when it has none.
QString monitorChoiceName(const MonitorInfo& monitor, qsizetype place);

// Where the break windows of one break go: one entry per window, with the monitor's top-left
// corner, or nothing for the shell's default place on the primary monitor.
QList<std::optional<QPoint>> breakWindowTargets(const QString& displayTarget,
                                                const std::optional<QString>& selectedMonitorName,
                                                const QList<MonitorInfo>& monitors);
