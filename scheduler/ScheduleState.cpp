// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/ScheduleState.h"

#include <QDebug>
#include <QJsonValue>

#include <cmath>

namespace {

std::optional<qint64> moment(const QJsonValue& value)
{
    if (!value.isDouble() || value.toDouble() != std::floor(value.toDouble()))
        return std::nullopt;
    return value.toInteger();
}

std::optional<BreakSession> sessionFromJson(const QJsonValue& value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    const auto startedAt = moment(object.value(QLatin1String("startedAt")));
    const auto endsAt = moment(object.value(QLatin1String("endsAt")));
    const auto skipAllowedAt = moment(object.value(QLatin1String("skipAllowedAt")));
    const QJsonValue breakId = object.value(QLatin1String("breakId"));
    if (!breakId.isString() || !startedAt || !endsAt || !skipAllowedAt) {
        qWarning() << "[Scheduler] Ignoring an unreadable stored running break:" << value;
        return std::nullopt;
    }
    return BreakSession{breakId.toString(), *startedAt, *endsAt, *skipAllowedAt};
}

} // namespace

ScheduleState ScheduleState::fromJson(const QJsonValue& value)
{
    ScheduleState state;
    const QJsonObject object = value.toObject();
    const QJsonObject times = object.value(QLatin1String("nextTriggerTimes")).toObject();
    for (auto it = times.constBegin(); it != times.constEnd(); ++it) {
        if (const auto time = moment(it.value()))
            state.nextTriggerTimes.insert(it.key(), *time);
        else
            qWarning() << "[Scheduler] Ignoring an unreadable stored trigger time for" << it.key();
    }
    state.activeBreakSession = sessionFromJson(object.value(QLatin1String("activeBreakSession")));
    return state;
}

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
