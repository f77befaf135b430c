// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryEvent.h"

#include <QTest>

// A completed Eye Rest break that began at `startedAt`.
inline HistoryEvent breakAt(qint64 startedAt, const QString& name = QStringLiteral("Eye Rest"))
{
    // `kind`, `quick`, `reason` and `times` keep the defaults of HistoryEvent, so a test that
    // needs another kind of event changes the copy it gets back.
    HistoryEvent event;
    event.scheduleId = QStringLiteral("eye-rest");
    event.scheduleName = name;
    event.startedAt = startedAt;
    // Both ends lie 20,000 ms after the start, which agrees with the 20 seconds shown below;
    // change the three together.
    event.plannedEndAt = startedAt + 20'000;
    event.endedAt = startedAt + 20'000;
    event.outcome = HistoryEvent::Outcome::Completed;
    event.secondsShown = 20;
    return event;
}

// What a failed comparison shows.
inline char* toString(const HistoryEvent& event)
{
    // An unset value prints as a dash, so it can't be mistaken for a zero.
    const auto moment = [](const std::optional<qint64>& value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    // One `arg` call with all the strings fills every place in a single pass, so a schedule name
    // that itself contains something like %5 is printed as it is.
    const QString text =
        QStringLiteral("%1 %2 \"%3\"%4 at %5 planned %6 ended %7 outcome %8 reason %9 shown %10 times %11")
            .arg(HistoryEvent::kindText(event.kind), event.scheduleId, event.scheduleName,
                 event.quick ? QStringLiteral(" quick") : QString(), QString::number(event.startedAt),
                 moment(event.plannedEndAt), moment(event.endedAt),
                 event.outcome ? HistoryEvent::outcomeText(*event.outcome) : QStringLiteral("-"),
                 event.reason ? HistoryEvent::reasonText(*event.reason) : QStringLiteral("-"),
                 moment(event.secondsShown), QString::number(event.times));
    // QTest frees the returned text with delete[], so it has to be a copy from qstrdup; the buffer
    // behind qPrintable ends with this statement.
    return qstrdup(qPrintable(text));
}
