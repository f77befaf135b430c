// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// The break that is running; it outlives a restart so the break cannot be escaped by quitting.
struct BreakSession
{
    QString breakId;
    qint64 startedAt = 0;
    qint64 endsAt = 0;
    qint64 skipAllowedAt = 0;

    bool operator==(const BreakSession&) const = default;
};

// What the scheduler remembers across restarts.
struct ScheduleState
{
    static constexpr auto storeKey = "restova_schedule_state_v1";

    // Break id -> next trigger time (ms since the epoch). Entries of disabled and deleted breaks stay.
    QHash<QString, qint64> nextTriggerTimes;
    std::optional<BreakSession> activeBreakSession;

    // Whatever cannot be read, and every moment outside the trusted window (model/Moments.h), is left
    // out, with one warning naming it all.
    static ScheduleState fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const ScheduleState&) const = default;
};
