// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AppSettings.h"

#include "base/IdleThreshold.h"
#include "model/RecordFields.h"
#include "model/RecordsLog.h"

#include <QDebug>

namespace {

// Turns the global settings and the working hours into JSON and back. Each record has one table of
// fields, and the constructors, fromJson() and toJson() all walk it, so a key, its default and its
// bounds are stated once. Working hours are a nested record within the settings table, with a
// table of their own. Keys that no table row reads are kept in unknownFields and written out
// again. Values a reader rejects are named in one warning for each record.
void warnAboutInvalid(const StoredRecordReader& reader, const char* record)
{
    if (!reader.invalidFields().isEmpty())
        qCWarning(lcRecords).noquote() << QStringLiteral("Stored %1 have invalid %2; using the defaults for them")
                                              .arg(QLatin1String(record),
                                                   reader.invalidFields().join(QStringLiteral(", ")));
}

// Built on the first call and shared from then on. A new stored field needs a member and a row
// here; without the row it gets no default and is neither read nor written.
const RecordFields<WorkingHours>& workingHoursFields()
{
    using Record = WorkingHours;
    static const RecordFields<Record> fields{
        Field::weekdays("activeDays", &Record::activeDays, {1, 2, 3, 4, 5}),
        Field::timeOfDay("startTime", &Record::startTime, "09:00"),
        Field::timeOfDay("endTime", &Record::endTime, "18:00"),
        Field::optionalText("timezone", &Record::timezone, WhenAbsent::Clears),
    };
    return fields;
}

// A stored record replaces the earlier working hours whole; anything else leaves them as they were.
RecordField<AppSettings> workingHoursRecord(const char* key)
{
    // The constructor fills the nested record from its own table, so its defaults are not repeated
    // here.
    return {QLatin1String(key), [](AppSettings& settings) { settings.workingHours = WorkingHours(); },
            [=](StoredRecordReader& reader, AppSettings& settings) {
                const QJsonValue hours = reader.readValue(QLatin1String(key));
                // The stored object is read over fresh defaults, not over the earlier hours. If it
                // holds only a startTime of "08:00", the endTime becomes "18:00" and the days
                // Monday to Friday, whatever was set before. A missing key is normal and passes
                // without a warning.
                if (hours.isObject())
                    settings.workingHours = WorkingHours::fromJson(hours.toObject());
                else if (!hours.isUndefined())
                    qCWarning(lcRecords) << "Stored working hours are not a record; using the defaults";
            },
            [=](const AppSettings& settings, QJsonObject& object) {
                object.insert(QLatin1String(key), settings.workingHours.toJson());
            }};
}

const RecordFields<AppSettings>& appSettingsFields()
{
    using Record = AppSettings;
    // The numbers after a default are the bounds, both included. A stored soundVolume of 150 lies
    // outside 0 to 100, so the member stays as it was: 50 in a new record, or the base's value
    // when read over a base. The two optional texts differ when their key is absent:
    // selectedMonitorName keeps its earlier value, while the working hours' timezone is cleared.
    static const RecordFields<Record> fields{
        Field::flag("launchAtStartup", &Record::launchAtStartup, false),
        Field::flag("startMinimized", &Record::startMinimized, false),
        Field::flag("showSystemTrayIcon", &Record::showSystemTrayIcon, true),
        Field::flag("soundEnabled", &Record::soundEnabled, true),
        Field::wholeNumber("soundVolume", &Record::soundVolume, 50, 0, 100),
        Field::choice("soundType", &Record::soundType, SoundType::Chime),
        Field::wholeNumber("defaultSkipLockDuration", &Record::defaultSkipLockDuration, 60, 0),
        Field::flag("fullscreenBreakMode", &Record::fullscreenBreakMode, true),
        Field::flag("reducedMotion", &Record::reducedMotion, false),
        workingHoursRecord("workingHours"),
        Field::flag("idleEnabled", &Record::idleEnabled, true),
        Field::wholeNumber("idleThresholdMinutes", &Record::idleThresholdMinutes, 5, minimumIdleThresholdMinutes),
        Field::choice("idleBehavior", &Record::idleBehavior, IdleBehavior::Postpone),
        Field::choice("displayTarget", &Record::displayTarget, DisplayTarget::Primary),
        Field::optionalText("selectedMonitorName", &Record::selectedMonitorName, WhenAbsent::KeepsEarlier),
        Field::wholeNumber("postponeLimit", &Record::postponeLimit, 2, 0, maximumPostponeLimit),
        Field::flag("timeAwayCountsAsBreak", &Record::timeAwayCountsAsBreak, false),
        Field::flag("holdDuringFullscreenAndCalls", &Record::holdDuringFullscreenAndCalls, true),
        Field::wholeNumber("longestHoldMinutes", &Record::longestHoldMinutes, 60, shortestLongestHoldMinutes,
                           longestLongestHoldMinutes),
        Field::flag("keepBreakHistory", &Record::keepBreakHistory, true),
    };
    return fields;
}

} // namespace

WorkingHours::WorkingHours()
{
    // This also leaves the timezone unset, which stands for the system's current zone.
    setDefaults(*this, workingHoursFields());
}

WorkingHours WorkingHours::fromJson(const QJsonObject& object)
{
    WorkingHours hours;
    StoredRecordReader reader(object);
    readFields(reader, hours, workingHoursFields());
    // Has to follow readFields(): what counts as unknown is whatever the table has not read by
    // then.
    hours.unknownFields = reader.unreadFields();
    warnAboutInvalid(reader, "working hours");
    return hours;
}

QJsonObject WorkingHours::toJson() const
{
    // The unknown fields go in first, so a known field wins if both have the same key.
    QJsonObject object = unknownFields;
    writeFields(*this, object, workingHoursFields());
    return object;
}

AppSettings::AppSettings()
{
    // The flags and numbers have no initialisers in the struct, so a member without a table row
    // would be left indeterminate here.
    setDefaults(*this, appSettingsFields());
}

AppSettings AppSettings::defaults(const QString& systemTimeZone)
{
    AppSettings settings;
    // Only the zone differs from a plain AppSettings(), whose working hours have none.
    settings.workingHours.timezone = systemTimeZone;
    return settings;
}

AppSettings AppSettings::fromJson(const QJsonObject& stored, const AppSettings& base)
{
    // Starting from the base is what lets a partial record work: with a base volume of 70, a
    // stored object holding only soundEnabled false gives sound off and volume 70.
    AppSettings settings = base;
    StoredRecordReader reader(stored);
    readFields(reader, settings, appSettingsFields());

    // Fields this version does not know, merged one level deep like the known ones.
    const QJsonObject unknown = reader.unreadFields();
    // Unknown keys the base already carries stay unless the stored object has the same key. A base
    // with a = 1 and b = 2 and a stored b = 3 give a = 1 and b = 3; a nested object is replaced
    // whole.
    for (auto it = unknown.constBegin(); it != unknown.constEnd(); ++it)
        settings.unknownFields.insert(it.key(), it.value());

    warnAboutInvalid(reader, "settings");
    return settings;
}

QJsonObject AppSettings::toJson() const
{
    QJsonObject object = unknownFields;
    writeFields(*this, object, appSettingsFields());
    return object;
}
