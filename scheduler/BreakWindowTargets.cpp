// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/BreakWindowTargets.h"

namespace {

// The settings page calls an unnamed monitor "Monitor N" (N from 1), so that text selects the
// unnamed monitor at that place.
std::optional<QPoint> selectedMonitorPosition(const QString& name, const QList<MonitorInfo>& monitors)
{
    for (const MonitorInfo& monitor : monitors) {
        if (monitor.name == name)
            return monitor.position;
    }
    static const QString placeholder = QStringLiteral("Monitor ");
    if (name.startsWith(placeholder)) {
        bool isNumber = false;
        const int place = name.mid(placeholder.size()).toInt(&isNumber);
        if (isNumber && place >= 1 && place <= monitors.size() && monitors.at(place - 1).name.isEmpty())
            return monitors.at(place - 1).position;
    }
    return std::nullopt;
}

} // namespace

QList<std::optional<QPoint>> breakWindowTargets(const QString& displayTarget,
                                                const std::optional<QString>& selectedMonitorName,
                                                const QList<MonitorInfo>& monitors)
{
    if (monitors.isEmpty())
        return {std::nullopt};
    if (displayTarget == QLatin1String("all")) {
        QList<std::optional<QPoint>> targets;
        for (const MonitorInfo& monitor : monitors)
            targets.append(monitor.position);
        return targets;
    }
    if (displayTarget == QLatin1String("selected") && selectedMonitorName)
        return {selectedMonitorPosition(*selectedMonitorName, monitors)};
    return {std::nullopt};
}
