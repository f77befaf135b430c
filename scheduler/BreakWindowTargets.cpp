// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/BreakWindowTargets.h"

namespace {

// A monitor's own name wins; an unnamed monitor answers to its "Monitor N".
std::optional<QPoint> selectedMonitorPosition(const QString& name, const QList<MonitorInfo>& monitors)
{
    for (const MonitorInfo& monitor : monitors) {
        if (monitor.name == name)
            return monitor.position;
    }
    for (qsizetype place = 0; place < monitors.size(); ++place) {
        const MonitorInfo& monitor = monitors.at(place);
        if (monitor.name.isEmpty() && monitorChoiceName(monitor, place) == name)
            return monitor.position;
    }
    // A name that matches nothing, such as that of an unplugged monitor, gives the default place,
    // so the break still gets its window.
    return std::nullopt;
}

} // namespace

QList<std::optional<QPoint>> breakWindowTargets(DisplayTarget::Value displayTarget,
                                                const std::optional<QString>& selectedMonitorName,
                                                const QList<MonitorInfo>& monitors)
{
    // One empty entry, not an empty list: each entry stands for a window, and a break needs at
    // least one.
    if (monitors.isEmpty())
        return {std::nullopt};
    if (displayTarget == DisplayTarget::All) {
        QList<std::optional<QPoint>> targets;
        for (const MonitorInfo& monitor : monitors)
            targets.append(monitor.position);
        return targets;
    }
    // Selected without a stored name falls through to the default place below.
    if (displayTarget == DisplayTarget::Selected && selectedMonitorName)
        return {selectedMonitorPosition(*selectedMonitorName, monitors)};
    return {std::nullopt};
}

bool breakWouldCover(const QRect& frame, DisplayTarget::Value displayTarget,
                     const std::optional<QString>& selectedMonitorName, const QList<MonitorInfo>& monitors)
{
    if (monitors.isEmpty())
        return true;
    const QPoint middle = frame.center();
    // Asks the same function that places the windows, so this answer follows their targets. With
    // 1920x1080 monitors at (0,0) and (1920,0), an 800x600 frame at (2000,100) has its middle at
    // (2399,399): All covers it, the default place does not.
    for (const std::optional<QPoint>& target : breakWindowTargets(displayTarget, selectedMonitorName, monitors)) {
        const QPoint corner = target.value_or(monitors.first().position);
        // A target carries only a corner, so the monitor is looked up again by position to get its
        // size.
        for (const MonitorInfo& monitor : monitors) {
            if (monitor.position == corner && QRect(monitor.position, monitor.size).contains(middle))
                return true;
        }
    }
    return false;
}
