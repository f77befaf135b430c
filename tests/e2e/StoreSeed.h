// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AppSettings.h"
#include "model/BreakDefinition.h"
#include "scheduler/ScheduleState.h"

#include <QJsonObject>
#include <QString>

class DesktopSession;

// What a scenario finds in the store at its first start: the usual four breaks, every day and hour inside
// the working hours, and every break an hour away unless the scenario brings one nearer.
class StoreSeed
{
public:
    StoreSeed();

    // One setting as it would be stored, e.g. ("displayTarget", "all").
    StoreSeed& setSetting(const QString& name, const QJsonValue& value);
    // The break with this id falls due at `dueAt` (ms since the epoch) and lasts `durationSeconds`, with a skip
    // lock of `skipAfterSeconds`.
    StoreSeed& bringForward(const QString& breakId, qint64 dueAt, int durationSeconds, int skipAfterSeconds);

    // Writes the store file of `desktop` and gives restova the working hours' zone as the system's.
    bool applyTo(DesktopSession& desktop) const;

private:
    QJsonObject contents() const;

    // 23:59 lies outside the hours, so near the end of a UTC day the seed takes a zone whose day is not ending.
    QString m_zone;
    AppSettings m_settings;
    BreakList m_breaks;
    ScheduleState m_state;
};
