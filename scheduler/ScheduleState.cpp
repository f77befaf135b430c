// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/ScheduleState.h"

#include "base/Moments.h"
#include "scheduler/SchedulerLog.h"

#include <QDebug>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace {

// A whole number of milliseconds inside the trusted window, or nothing.
std::optional<qint64> moment(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double ms = value.toDouble();
    // The range is tested before the conversion below, because casting a double too large for
    // qint64 has no defined result.
    if (ms != std::floor(ms) || !Moments::isTrusted(ms))
        return std::nullopt;
    return qint64(ms);
}

// Accepts a session whole or not at all: one missing or unreadable field refuses it, as does an
// end before the start. An end equal to the start passes, and skipAllowedAt is not compared with
// the other two.
std::optional<BreakSession> sessionFromJson(const QJsonObject& object)
{
    const auto startedAt = moment(object.value(QLatin1String("startedAt")));
    const auto endsAt = moment(object.value(QLatin1String("endsAt")));
    const auto skipAllowedAt = moment(object.value(QLatin1String("skipAllowedAt")));
    const QJsonValue breakId = object.value(QLatin1String("breakId"));
    if (!breakId.isString() || !startedAt || !endsAt || !skipAllowedAt || *endsAt < *startedAt)
        return std::nullopt;
    return BreakSession{breakId.toString(), *startedAt, *endsAt, *skipAllowedAt};
}

} // namespace

// Input that is not an object reads as an empty one and gives a state with no trigger times and no
// session, without a warning. Damaged parts are left out and named in a single log line, while the
// readable rest is kept.
ScheduleState ScheduleState::fromJson(const QJsonValue& value)
{
    ScheduleState state;
    QStringList dropped;
    const QJsonObject object = value.toObject();
    const QJsonObject times = object.value(QLatin1String("nextTriggerTimes")).toObject();
    // Entries are judged one by one, so an unreadable time costs only its own key.
    for (auto it = times.constBegin(); it != times.constEnd(); ++it) {
        if (const auto time = moment(it.value()))
            state.nextTriggerTimes.insert(it.key(), *time);
        else
            dropped.append(QStringLiteral("trigger time of ") + it.key());
    }
    const QJsonValue session = object.value(QLatin1String("activeBreakSession"));
    // Null is what toJson writes when no break is running, and a missing key means the same, so
    // neither is reported as dropped.
    if (!session.isNull() && !session.isUndefined()) {
        // A value of another type, such as a number, becomes an empty object here, fails for lack
        // of a breakId and is reported.
        state.activeBreakSession = sessionFromJson(session.toObject());
        if (!state.activeBreakSession)
            dropped.append(QStringLiteral("running break"));
    }
    // Left out means absent: a trigger time is placed anew, a running break is over.
    if (!dropped.isEmpty())
        qCWarning(lcScheduler).noquote() << "[Scheduler] Ignoring stored schedule state that is unreadable or outside"
                                            " 2000-01-01 to 2200-01-01 UTC:"
                                         << dropped.join(QLatin1String(", "));
    return state;
}

// Writes the keys that fromJson reads, so a key renamed in one must be renamed in the other. Times
// are not checked here; one outside the accepted range is written as it is and dropped at the next
// reading.
QJsonObject ScheduleState::toJson() const
{
    QJsonObject times;
    for (auto it = nextTriggerTimes.constBegin(); it != nextTriggerTimes.constEnd(); ++it)
        times.insert(it.key(), it.value());
    QJsonValue session = QJsonValue::Null;
    if (activeBreakSession) {
        session = QJsonObject{{QStringLiteral("breakId"), activeBreakSession->breakId},
                              {QStringLiteral("startedAt"), activeBreakSession->startedAt},
                              {QStringLiteral("endsAt"), activeBreakSession->endsAt},
                              {QStringLiteral("skipAllowedAt"), activeBreakSession->skipAllowedAt}};
    }
    return {{QStringLiteral("nextTriggerTimes"), times}, {QStringLiteral("activeBreakSession"), session}};
}
