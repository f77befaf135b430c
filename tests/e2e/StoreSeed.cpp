// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreSeed.h"

#include "DesktopSession.h"
#include "StoreFile.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"

#include <QDateTime>

#include <algorithm>

namespace {
// Gathers settings, breaks and due times for a scenario and writes them as one store file. The
// constructor fills in the defaults, setSetting() and bringForward() alter them and can be
// chained, and applyTo() comes last, as it writes what has been gathered by then.
constexpr qint64 hourMs = 3'600'000;
// Longer than any scenario.
constexpr int dayEndMarginMinutes = 15;

// At 23:44 UTC the minute is 1424, below 1440 - 15 = 1425, so UTC is kept. At 23:45 it is 1425 and
// the other zone is taken, where it is 22:45; the plus sign in Etc names means west of Greenwich.
QString zoneWhoseDayGoesOn(const QDateTime& now)
{
    const QTime utc = now.toUTC().time();
    // An hour behind UTC, where it is 22:45 at the latest.
    return utc.hour() * 60 + utc.minute() < 24 * 60 - dayEndMarginMinutes ? QStringLiteral("UTC")
                                                                          : QStringLiteral("Etc/GMT+1");
}
} // namespace

StoreSeed::StoreSeed()
    : m_zone(zoneWhoseDayGoesOn(QDateTime::currentDateTimeUtc())), m_settings(AppSettings::defaults(m_zone)),
      m_breaks(defaultBreaks())
{
    m_settings.workingHours.activeDays = {0, 1, 2, 3, 4, 5, 6};
    m_settings.workingHours.startTime = QStringLiteral("00:00");
    m_settings.workingHours.endTime = QStringLiteral("23:59");
    const qint64 later = QDateTime::currentMSecsSinceEpoch() + hourMs;
    for (const BreakDefinition& scheduled : std::as_const(m_breaks))
        m_state.nextTriggerTimes.insert(scheduled.id, later);
}

StoreSeed& StoreSeed::setSetting(const QString& name, const QJsonValue& value)
{
    // The current settings go in beside the one-key object to supply the rest, so calls can build
    // on each other.
    m_settings = AppSettings::fromJson({{name, value}}, m_settings);
    return *this;
}

StoreSeed& StoreSeed::bringForward(const QString& breakId, qint64 dueAt, int durationSeconds, int skipAfterSeconds)
{
    const auto found = std::find_if(m_breaks.begin(), m_breaks.end(),
                                    [&breakId](const BreakDefinition& b) { return b.id == breakId; });
    if (found != m_breaks.end()) {
        found->durationSeconds = durationSeconds;
        found->skipAfterSeconds = skipAfterSeconds;
    }
    // This replaces the time an hour away that the constructor set.
    m_state.nextTriggerTimes.insert(breakId, dueAt);
    return *this;
}

QJsonObject StoreSeed::contents() const
{
    return {{QLatin1String(SettingsStore::settingsKey), m_settings.toJson()},
            {QLatin1String(BreakStore::breaksKey), breaksToJson(m_breaks)},
            {QLatin1String(ScheduleState::storeKey), m_state.toJson()}};
}

bool StoreSeed::applyTo(DesktopSession& desktop) const
{
    // The variable reaches only programs started afterwards, so this must run before restova is
    // launched.
    desktop.setEnvironmentVariable(QStringLiteral("TZ"), m_zone);
    return StoreFile(desktop.storeFilePath()).write(contents());
}
