// SPDX-License-Identifier: GPL-3.0-or-later
#include "FootprintReport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>

#include <algorithm>
#include <utility>

namespace {
// Collects the figures of single runs and turns them into a Markdown page and a tab-separated
// file. Adding runs, failures and skipped variants only stores them; the texts are built from what
// is stored at the time of the call, so they are asked for after the runs. The table takes a
// median and range per variant and figure, the page puts the circumstances of the measurement
// around it, and write() saves the page and the raw figures. Runs are matched to variants by name,
// so the names passed in must equal those of the variants given to the constructor.
const QString none = QStringLiteral("—");

QString readText(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so machine() then shows blanks or zeros and the
    // page is still written.
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QString machine()
{
    const QString cpuinfo = readText(QStringLiteral("/proc/cpuinfo"));
    static const QRegularExpression model(QStringLiteral("^model name\\s*:\\s*(.*)$"),
                                          QRegularExpression::MultilineOption);
    // Each logical CPU has its own "processor" line, so the matches are counted, while the model
    // is taken from the first match alone.
    static const QRegularExpression processor(QStringLiteral("^processor\\s*:"), QRegularExpression::MultilineOption);
    static const QRegularExpression memory(QStringLiteral("^MemTotal:\\s*(\\d+) kB"),
                                           QRegularExpression::MultilineOption);
    // The kernel's kB are units of 1024 bytes: 16777216 divided by 1024 * 1024 is shown as 16.0
    // GiB.
    const qint64 memoryKib = memory.match(readText(QStringLiteral("/proc/meminfo"))).captured(1).toLongLong();
    return QStringLiteral("%1, %2 cores, %3 GiB of memory, Linux %4")
        .arg(model.match(cpuinfo).captured(1).trimmed())
        .arg(cpuinfo.count(processor))
        .arg(double(memoryKib) / (1024.0 * 1024.0), 0, 'f', 1)
        .arg(QSysInfo::kernelVersion());
}

QString git(const QString& sourceDir, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("git"), QStringList{QStringLiteral("-C"), sourceDir} + arguments);
    // waitForFinished() is false when git could not be started or did not end within its default
    // time; the report then says "unknown" and goes on.
    if (!process.waitForFinished() || process.exitCode() != 0)
        return QStringLiteral("unknown");
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

double median(QList<double> values)
{
    // Sorts its own copy, so the caller's list keeps its order.
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    // The list must not be empty, since an even size reads the element before the middle. For 2,
    // 4, 8, 10 the middle is 2 and the result (4 + 8) / 2 = 6; for 2, 4, 8 it is 4.
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2.0;
}

QString tableRow(const QStringList& cells)
{
    return QStringLiteral("| ") + cells.join(QStringLiteral(" | ")) + QStringLiteral(" |\n");
}

bool writeFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure on the
    // way leaves an earlier report as it was.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

} // namespace

FootprintReport::FootprintReport(QList<Variant> variants, Setup setup)
    : m_variants(std::move(variants)), m_setup(std::move(setup))
{
}

void FootprintReport::add(const QString& variant, int run, const RunFigures& figures)
{
    m_measured.append({variant, run, figures});
}

void FootprintReport::addFailure(const QString& variant, int run, const QString& why)
{
    m_failures.append(QStringLiteral("%1, run %2: %3").arg(variant).arg(run).arg(why));
}

void FootprintReport::skip(const QString& variant, const QString& why)
{
    // A second reason for the same variant replaces the first.
    m_skipped.insert(variant, why);
}

QString FootprintReport::cell(const QString& variant, Figure figure) const
{
    QList<double> values;
    // A run without this figure is left out instead of counting as zero, so the median may rest on
    // fewer runs than the variant had.
    for (const Run& run : m_measured)
        if (run.variant == variant && run.figures.contains(figure))
            values.append(run.figures.value(figure));
    // Must come before median(), which needs at least one value.
    if (values.isEmpty())
        return none;
    const QString middle = Figures::format(figure, median(values));
    // With one value the range would only repeat it.
    if (values.size() == 1)
        return middle;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    // Three runs of 10, 12 and 20 MiB give "12.0 (10.0–20.0)".
    return QStringLiteral("%1 (%2–%3)").arg(middle, Figures::format(figure, *low), Figures::format(figure, *high));
}

QString FootprintReport::runsCell(const QString& variant) const
{
    // The reason for skipping takes the place of the count.
    if (m_skipped.contains(variant))
        return m_skipped.value(variant);
    const auto counted = std::count_if(m_measured.begin(), m_measured.end(),
                                       [&variant](const Run& run) { return run.variant == variant; });
    // The planned number is added only when runs are missing: 3 counted out of 5 gives "3 of 5",
    // all five give "5".
    return QString::number(counted) + (counted < m_setup.runs ? QStringLiteral(" of %1").arg(m_setup.runs) : QString());
}

QString FootprintReport::table() const
{
    // These three rows grow together, one cell per variant, because a Markdown table needs as many
    // rule cells as header cells.
    QStringList header{QStringLiteral("figure")};
    QStringList rule{QStringLiteral("---")};
    QStringList runs{QStringLiteral("runs counted")};
    for (const Variant& variant : m_variants) {
        header << variant.name;
        rule << QStringLiteral("---");
        runs << runsCell(variant.name);
    }
    QString text = tableRow(header) + tableRow(rule) + tableRow(runs);
    // Every figure gets a row, even one that no variant measured, which then shows only dashes.
    for (const Figure figure : Figures::all()) {
        QStringList row{Figures::label(figure)};
        for (const Variant& variant : m_variants)
            row << cell(variant.name, figure);
        text += tableRow(row);
    }
    return text;
}

QString FootprintReport::page() const
{
    QString text = QStringLiteral("# Footprint, as measured\n\n"
                                  "Written by `bench/footprint` (`scripts/footprint`); run it again rather than "
                                  "editing this file.\n\n");
    text += QStringLiteral("- Date: %1\n").arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    text += QStringLiteral("- Machine: %1\n").arg(machine());
    // With --always, describe falls back to a short hash where no tag is found, and --dirty marks
    // uncommitted changes; the full hash follows in brackets. Passing both texts to one arg() call
    // keeps a % in the first from being taken for a placeholder.
    text += QStringLiteral("- Commit: %1 (%2)\n")
                .arg(git(m_setup.sourceDir,
                         {QStringLiteral("describe"), QStringLiteral("--always"), QStringLiteral("--dirty")}),
                     git(m_setup.sourceDir, {QStringLiteral("rev-parse"), QStringLiteral("HEAD")}));
    text += QStringLiteral("- Command: `%1`\n").arg(m_setup.command.join(QLatin1Char(' ')));
    text += QStringLiteral(
                "- Runs: a warm-up start of each program, not counted, then %1 per variant, the variants "
                "taking turns, each on a fresh Xvfb desktop (three monitors, openbox, trayer, no "
                "compositor, a private session bus, a silent PulseAudio, a fresh home). Each cell is the median, with "
                "the range of the runs in brackets.\n")
                .arg(m_setup.runs);
    text += m_setup.privateLibraries
                ? QStringLiteral("- The measurer ran on private copies of its own libraries, so it shared none of "
                                 "their pages with the programs it measured.\n")
                : QStringLiteral("- The measurer shared its library files with the programs it measured: their USS "
                                 "reads low.\n");
    if (m_setup.pace == Variant::Pace::Quick)
        text += QStringLiteral("- Quick: shortened windows of time, for trying the measurer out; not figures to "
                               "quote.\n");
    text += QStringLiteral("\n") + table() + QStringLiteral("\nWhen each variant is read:\n\n");
    for (const Variant& variant : m_variants)
        text += QStringLiteral("- %1: %2.\n").arg(variant.name, variant.moments());
    text += QStringLiteral(
        "\nMemory from /proc/PID/smaps_rollup (USS is Private_Clean + Private_Dirty); CPU is utime + stime of "
        "/proc/PID/stat in % of one core, counted in clock ticks; switches are the voluntary context switches of "
        "all the process's threads. A window counts from the moment it joins the window manager's "
        "_NET_CLIENT_LIST (Restova's known by their titles, a peer's by its _NET_WM_PID, else the first new one); a "
        "break from the start Restova stores for it.\n");
    if (!m_failures.isEmpty()) {
        text += QStringLiteral("\nRuns that failed:\n\n");
        // Only the first line of a reason is kept, as a line break would split the list item.
        for (const QString& failure : m_failures)
            text += QStringLiteral("- ") + failure.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n');
    }
    return text;
}

QString FootprintReport::rawFigures() const
{
    QStringList header{QStringLiteral("variant"), QStringLiteral("run")};
    for (const Figure figure : Figures::all())
        header << Figures::column(figure);
    // Uses the same order of figures as the rows below, which keeps the values under their column
    // names.
    QString text = header.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const Run& run : m_measured) {
        QStringList row{run.variant, QString::number(run.run)};
        // An absent figure leaves an empty cell so the later columns do not shift. Present ones
        // have up to six significant digits, the default of QString::number(), not the table's
        // decimals: 123.45678 becomes 123.457.
        for (const Figure figure : Figures::all())
            row << (run.figures.contains(figure) ? QString::number(run.figures.value(figure)) : QString());
        text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

bool FootprintReport::write(const QString& folder) const
{
    const QDir dir(folder);
    // mkpath() also succeeds for a folder that exists. The first failure ends the chain, so the
    // raw figures are not written if the page could not be.
    return dir.mkpath(QStringLiteral(".")) && writeFile(dir.filePath(QStringLiteral("measured.md")), page()) &&
           writeFile(dir.filePath(QStringLiteral("measured.tsv")), rawFigures());
}
