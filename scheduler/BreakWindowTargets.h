// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MonitorInfo.h"
#include "model/SettingsChoices.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

// Where the break windows of one break go: one entry per window, with the monitor's top-left
// corner, or nothing for the shell's default place on the primary monitor.
QList<std::optional<QPoint>> breakWindowTargets(DisplayTarget::Value displayTarget,
                                                const std::optional<QString>& selectedMonitorName,
                                                const QList<MonitorInfo>& monitors);

// Whether a break would cover the monitor that holds the middle of `frame` (physical desktop pixels). The
// shell's default place is the first monitor of the list; with no monitors listed, every place counts as covered.
bool breakWouldCover(const QRect& frame, DisplayTarget::Value displayTarget,
                     const std::optional<QString>& selectedMonitorName, const QList<MonitorInfo>& monitors);
