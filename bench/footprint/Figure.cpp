// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figure.h"

namespace {

// Keeps one table that ties each figure to its row label, its raw column name and the decimals it
// is printed with. The label, column and format lookups go through describe(), which searches that
// table, while all() returns the figures in table order and so sets the order of the report's rows
// and raw columns. A figure added to the enum needs an entry here as well.
struct Description
{
    Figure figure;
    const char* label;
    const char* column;
    int decimals;
};

// CPU is counted in clock ticks of 10 ms, so a third decimal still means something over a hundred seconds.
const Description descriptions[] = {
    {Figure::Rss, "RSS (MiB)", "rss_mib", 1},
    {Figure::Pss, "PSS (MiB)", "pss_mib", 1},
    {Figure::Uss, "USS (MiB)", "uss_mib", 1},
    {Figure::Anonymous, "anonymous (MiB)", "anonymous_mib", 1},
    {Figure::Cpu, "CPU (% of a core)", "cpu_percent", 3},
    {Figure::Switches, "voluntary switches/s", "voluntary_switches_per_s", 2},
    {Figure::ExecToWindow, "exec to first window managed (ms)", "exec_to_window_ms", 0},
    {Figure::BreakLatency, "break start to last break window managed (ms)", "break_latency_ms", 0},
    {Figure::ReopenLatency, "reopened by a second start: its exec to main window managed (ms)", "reopen_ms", 0},
    {Figure::SoakUssHourOne, "soak: USS after hour 1 (MiB)", "soak_uss_hour1_mib", 1},
    {Figure::SoakUssEnd, "soak: USS at the end (MiB)", "soak_uss_end_mib", 1},
    {Figure::SoakGrowth, "soak: USS growth (MiB)", "soak_uss_growth_mib", 1},
};

const Description& describe(Figure figure)
{
    for (const Description& description : descriptions)
        if (description.figure == figure)
            return description;
    // Reached only by a figure with no entry in the table; going past this point is undefined
    // behaviour, not a reported error.
    Q_UNREACHABLE();
}

} // namespace

QList<Figure> Figures::all()
{
    QList<Figure> figures;
    for (const Description& description : descriptions)
        figures << description.figure;
    return figures;
}

QString Figures::label(Figure figure)
{
    return QString::fromLatin1(describe(figure).label);
}

QString Figures::column(Figure figure)
{
    return QString::fromLatin1(describe(figure).column);
}

QString Figures::format(Figure figure, double value)
{
    // Fixed notation with the figure's own decimals: a CPU value of 0.12345 is printed as 0.123.
    return QString::number(value, 'f', describe(figure).decimals);
}
