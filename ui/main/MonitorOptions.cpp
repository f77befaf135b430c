// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MonitorOptions.h"

// Builds the monitor choices and picks the one to start with. Both functions name a monitor by
// monitorChoiceName with its place counted from 0, so the adopted name equals the first option's
// value.
QList<MonitorOption> monitorOptions(const QList<MonitorInfo>& monitors)
{
    if (monitors.isEmpty())
        return {{QString(), QStringLiteral("Loading monitors..."), true}};
    QList<MonitorOption> options;
    for (qsizetype place = 0; place < monitors.size(); ++place) {
        const MonitorInfo& monitor = monitors.at(place);
        const QString value = monitorChoiceName(monitor, place);
        options.append(
            {value, QStringLiteral("%1 (%2x%3)").arg(value).arg(monitor.size.width()).arg(monitor.size.height())});
    }
    return options;
}

std::optional<QString> monitorToAdopt(const QList<MonitorInfo>& monitors, const std::optional<QString>& selected)
{
    // An empty stored name counts as no selection. An empty list adopts nothing, which keeps the
    // placeholder's empty value out of the settings.
    if (monitors.isEmpty() || (selected && !selected->isEmpty()))
        return std::nullopt;
    return monitorChoiceName(monitors.constFirst(), 0);
}
