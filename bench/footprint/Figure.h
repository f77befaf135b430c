// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMap>
#include <QString>

// One figure the measurer reports, in the order of the report's rows.
enum class Figure {
    Rss,
    Pss,
    Uss,
    Anonymous,
    Cpu,
    Switches,
    ExecToWindow,
    BreakLatency,
    ReopenLatency,
    SoakUssHourOne,
    SoakUssEnd,
    SoakGrowth,
};

// What one run measured; a figure that does not apply is absent.
using RunFigures = QMap<Figure, double>;

namespace Figures {
QList<Figure> all();
// The row's name in the report, with its unit.
QString label(Figure figure);
// The column's name in the raw figures.
QString column(Figure figure);
QString format(Figure figure, double value);
} // namespace Figures
