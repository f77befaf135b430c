// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoakRun.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <utility>

namespace {
// Drives a build's soak test through ctest and turns the memory lines it prints into figures in
// MiB. exists() asks ctest to list the tests under the label without running them; measure() runs
// them, waits, and parses the whole output afterwards. A measure() that fails leaves its reason in
// m_error and returns nothing.
const QString label = QStringLiteral("soak");
constexpr int listTimeoutMs = 60'000;
// ctest's own TIMEOUT ends the test first; this only keeps a hung ctest from holding the measurer for ever.
constexpr int runTimeoutMs = 3 * 3'600'000;
constexpr int outputTailChars = 3000;

double mebibytes(qint64 kibibytes)
{
    return double(kibibytes) / 1024.0;
}

} // namespace

SoakRun::SoakRun(QString buildDir) : m_buildDir(std::move(buildDir)) {}

bool SoakRun::exists() const
{
    QProcess list;
    list.start(QStringLiteral("ctest"),
               {QStringLiteral("--test-dir"), m_buildDir, QStringLiteral("-N"), QStringLiteral("-L"), label});
    if (!list.waitForFinished(listTimeoutMs))
        return false;
    static const QRegularExpression total(QStringLiteral("Total Tests: (\\d+)"));
    // Output without a total leaves the capture empty, which toInt() reads as 0, so the answer is
    // false.
    return total.match(QString::fromLocal8Bit(list.readAllStandardOutput())).captured(1).toInt() > 0;
}

std::optional<RunFigures> SoakRun::measure()
{
    // A private session bus, as for every test that touches the desktop.
    QProcess ctest;
    // Errors and normal output share one stream, so the tail quoted on failure shows both.
    ctest.setProcessChannelMode(QProcess::MergedChannels);
    ctest.start(QStringLiteral("dbus-run-session"),
                {QStringLiteral("--"), QStringLiteral("ctest"), QStringLiteral("--test-dir"), m_buildDir,
                 QStringLiteral("-L"), label, QStringLiteral("-V")});
    const bool ended = ctest.waitForFinished(runTimeoutMs);
    const QString output = QString::fromLocal8Bit(ctest.readAll());
    // A program that could not be started also ends up here, since waitForFinished() then returns
    // false.
    if (!ended || ctest.exitStatus() != QProcess::NormalExit || ctest.exitCode() != 0) {
        m_error = QStringLiteral("the soak test failed:\n") + output.right(outputTailChars);
        return std::nullopt;
    }

    static const QRegularExpression line(QStringLiteral("soak-memory hour=(\\d+) uss_kib=(\\d+) rss_kib=(\\d+)"));
    // Sorted by hour, so last() is the latest hour in whatever order the lines came; a repeated
    // hour keeps its last line.
    QMap<int, qint64> ussByHour;
    for (auto match = line.globalMatch(output); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        ussByHour.insert(found.captured(1).toInt(), found.captured(2).toLongLong());
    }
    if (!ussByHour.contains(1) || ussByHour.lastKey() <= 1) {
        m_error = QStringLiteral("the soak test did not report its memory after hour 1 and at a later hour");
        return std::nullopt;
    }
    const qint64 atEnd = ussByHour.last();
    // With 20480 KiB after hour 1 and 23552 KiB at the end, the figures are 20, 23 and 3 MiB;
    // growth is negative when memory shrank.
    return RunFigures{{Figure::SoakUssHourOne, mebibytes(ussByHour.value(1))},
                      {Figure::SoakUssEnd, mebibytes(atEnd)},
                      {Figure::SoakGrowth, mebibytes(atEnd - ussByHour.value(1))}};
}
