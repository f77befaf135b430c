// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessReadings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>

#include <unistd.h>

namespace {

// Reads one process's memory, CPU time and context switches from /proc. A memory reading stands
// for a moment, while counters are running totals with a timestamp, of which two are needed: the
// rate functions divide their difference by the time between them. A file that cannot be opened
// gives no value instead of zeros, except for a single thread's status, which is passed over.
std::optional<QByteArray> readProc(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// "Name:   value kB" lines, as smaps_rollup and status write them: the first number of each.
QHash<QByteArray, qint64> fieldsOf(const QByteArray& text)
{
    QHash<QByteArray, qint64> fields;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // simplified() strips the padding, so "Rss:    5124 kB" gives the words "5124" and "kB",
        // and 5124 is stored under "Rss".
        const QList<QByteArray> words = line.mid(colon + 1).simplified().split(' ');
        bool number = false;
        const qint64 value = words.value(0).toLongLong(&number);
        // Lines whose first word is not a number, such as the name in status, are dropped.
        if (number)
            fields.insert(line.left(colon), value);
    }
    return fields;
}

double mebibytes(qint64 kibibytes)
{
    return double(kibibytes) / 1024.0;
}

double secondsBetween(qint64 fromMs, qint64 toMs)
{
    return double(toMs - fromMs) / 1000.0;
}

} // namespace

std::optional<ProcessReadings::Memory> ProcessReadings::memory() const
{
    const std::optional<QByteArray> rollup = readProc(QStringLiteral("/proc/%1/smaps_rollup").arg(m_pid));
    if (!rollup)
        return std::nullopt;
    const QHash<QByteArray, qint64> fields = fieldsOf(*rollup);
    // A file that opened but yielded no figures counts as a failed reading, not as a process using
    // no memory.
    if (!fields.contains("Rss"))
        return std::nullopt;
    Memory memory;
    memory.rss = mebibytes(fields.value("Rss"));
    memory.pss = mebibytes(fields.value("Pss"));
    // Pages no other process maps, clean or written: 1024 + 3072 KiB give 4.0 MiB.
    memory.uss = mebibytes(fields.value("Private_Clean") + fields.value("Private_Dirty"));
    memory.anonymous = mebibytes(fields.value("Anonymous"));
    return memory;
}

std::optional<ProcessReadings::Counters> ProcessReadings::counters() const
{
    Counters counters;
    // Stamped before the files are read, in both readings alike, so the span between two stamps
    // stays close to that between the counts.
    counters.atMs = QDateTime::currentMSecsSinceEpoch();
    const std::optional<QByteArray> stat = readProc(QStringLiteral("/proc/%1/stat").arg(m_pid));
    if (!stat)
        return std::nullopt;
    // The command's name, in parentheses, may hold spaces; the fields after it start with the state (field 3), so
    // utime and stime (fields 14 and 15) are the 12th and 13th.
    const QList<QByteArray> fields = stat->mid(stat->lastIndexOf(')') + 2).split(' ');
    // Index 12 is read below, so 13 fields are the least that will do.
    if (fields.size() < 13)
        return std::nullopt;
    counters.cpuTicks = fields.at(11).toLongLong() + fields.at(12).toLongLong();

    const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // A process that has gone has no task folder, and the listing comes back empty.
    if (threads.isEmpty())
        return std::nullopt;
    // The process's own status file counts the switches of its main thread alone, so the threads
    // are added up.
    for (const QString& thread : threads) {
        // A thread that ended since the folder was listed has no switches left to count.
        if (const std::optional<QByteArray> status = readProc(tasks.filePath(thread + QStringLiteral("/status"))))
            counters.voluntarySwitches += fieldsOf(*status).value("voluntary_ctxt_switches");
    }
    return counters;
}

double ProcessReadings::cpuPercent(const Counters& from, const Counters& to)
{
    // At 100 ticks per second, 250 ticks are 2.5 s of CPU; over a span of 10 s that makes 25 %.
    // Several busy threads can exceed 100 %.
    const double cpuSeconds = double(to.cpuTicks - from.cpuTicks) / double(sysconf(_SC_CLK_TCK));
    return 100.0 * cpuSeconds / secondsBetween(from.atMs, to.atMs);
}

double ProcessReadings::switchesPerSecond(const Counters& from, const Counters& to)
{
    // `from` must be the earlier reading and the two must differ in time, as the span is the
    // divisor.
    return double(to.voluntarySwitches - from.voluntarySwitches) / secondsBetween(from.atMs, to.atMs);
}
