// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCsv.h"

#include <QDateTime>
#include <QIODevice>
#include <QStringList>

#include <algorithm>

namespace {

// A spreadsheet takes a cell starting with one of these for a formula, which a break named "=HYPERLINK(...)"
// could turn against whoever opens the file; the apostrophe makes it text there.
QString defused(const QString& text)
{
    // Only the first character counts: "=1+2" becomes "'=1+2", while "a=b" stays as it is.
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString quoted(const QString& field)
{
    // These characters would otherwise end the cell or the row too early, or be read as quoting.
    static const QString special = QStringLiteral(",\"\r\n");
    if (std::none_of(field.cbegin(), field.cend(), [](QChar c) { return special.contains(c); }))
        return field;
    // Inner quotes are doubled before the outer pair goes on, so that pair stays single: say "hi"
    // becomes "say ""hi""".
    QString doubled = field;
    doubled.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

QString moment(const std::optional<qint64>& msecs)
{
    // Qt::UTC rather than the UTC zone, which Qt writes as "+00:00" instead of "Z".
    return msecs ? QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC).toString(Qt::ISODateWithMs) : QString();
}

QString number(const std::optional<qint64>& value)
{
    // No value gives an empty cell, which keeps it apart from a real 0.
    return value ? QString::number(*value) : QString();
}

template <typename Enum> QString word(const std::optional<Enum>& value, QString (*text)(Enum))
{
    return value ? text(*value) : QString();
}

bool writeRow(QIODevice& out, const QStringList& fields)
{
    QStringList cells;
    cells.reserve(fields.size());
    for (const QString& field : fields)
        cells << quoted(field);
    // Rows end in CR LF on every platform, the usual line end for CSV.
    const QByteArray line = (cells.join(QLatin1Char(',')) + QLatin1String("\r\n")).toUtf8();
    // Compares bytes after the UTF-8 conversion; a short write and the -1 of an error both count
    // as failure.
    return out.write(line) == line.size();
}

} // namespace

// The header is written even when there are no events. Writing stops at the first row that fails,
// leaving the earlier rows in `out`, so a caller that wants all or nothing has to discard them.
bool writeHistoryCsv(QIODevice& out, const HistoryEvents& events)
{
    if (!writeRow(out, {"kind", "schedule_id", "schedule_name", "quick", "started_at", "planned_end_at", "ended_at",
                        "outcome", "reason", "seconds_shown", "times"}))
        return false;
    for (const HistoryEvent& event : events) {
        // The order must match the header's eleven columns. Only the schedule's id and name pass
        // through defused(), and they do so before writeRow() quotes them: "=a,b" first gains its
        // apostrophe, then the quotes around the whole cell.
        const QStringList fields{HistoryEvent::kindText(event.kind),
                                 defused(event.scheduleId),
                                 defused(event.scheduleName),
                                 event.quick ? QStringLiteral("true") : QStringLiteral("false"),
                                 moment(event.startedAt),
                                 moment(event.plannedEndAt),
                                 moment(event.endedAt),
                                 word(event.outcome, &HistoryEvent::outcomeText),
                                 word(event.reason, &HistoryEvent::reasonText),
                                 number(event.secondsShown),
                                 QString::number(event.times)};
        if (!writeRow(out, fields))
            return false;
    }
    return true;
}
