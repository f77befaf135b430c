// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryReading.h"

#include <QFile>
#include <QList>

std::optional<MemoryReading> MemoryReading::ofThisProcess()
{
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return std::nullopt;
    MemoryReading reading;
    int found = 0;
    // Lines such as "Private_Dirty:      1234 kB".
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        // Runs of spaces shrink to one, so the sample line gives "Private_Dirty:", "1234" and
        // "kB". Lines of another shape, such as the heading with the address range, are skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() != 3 || fields.at(2) != "kB")
            continue;
        const qint64 kib = fields.at(1).toLongLong();
        if (fields.at(0) == "Rss:") {
            reading.rssKib = kib;
            ++found;
        } else if (fields.at(0) == "Private_Clean:" || fields.at(0) == "Private_Dirty:") {
            // Added up, since clean and dirty pages come on separate lines: 200 kB and 1234 kB
            // make 1434.
            reading.ussKib += kib;
            ++found;
        }
    }
    // One resident and two private lines are expected; with one missing, the sums would look
    // plausible but be too low.
    if (found != 3)
        return std::nullopt;
    return reading;
}
