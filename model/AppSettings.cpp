// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AppSettings.h"

#include "model/StoredRecordReader.h"
#include "model/Weekdays.h"

#include <QDebug>

namespace {

void warnAboutInvalid(const StoredRecordReader& reader, const char* record)
{
    if (!reader.invalidFields().isEmpty())
        qWarning().noquote() << QStringLiteral("Stored %1 have invalid %2; using the defaults for them")
                                    .arg(QLatin1String(record), reader.invalidFields().join(QStringLiteral(", ")));
}

} // namespace

WorkingHours WorkingHours::fromJson(const QJsonObject& object)
{
    WorkingHours hours;
    StoredRecordReader reader(object);
    reader.readWeekdays(QStringLiteral("activeDays"), hours.activeDays);
    reader.readTimeOfDay(QStringLiteral("startTime"), hours.startTime);
    reader.readTimeOfDay(QStringLiteral("endTime"), hours.endTime);
    reader.readOptional(QStringLiteral("timezone"), hours.timezone);
    hours.unknownFields = reader.unreadFields();
    warnAboutInvalid(reader, "working hours");
    return hours;
}

QJsonObject WorkingHours::toJson() const
{
    QJsonObject object = unknownFields;
    object.insert(QStringLiteral("activeDays"), weekdaysToJson(activeDays));
    object.insert(QStringLiteral("startTime"), startTime);
    object.insert(QStringLiteral("endTime"), endTime);
    if (timezone)
        object.insert(QStringLiteral("timezone"), *timezone);
    return object;
}

AppSettings AppSettings::defaults(const QString& systemTimeZone)
{
    AppSettings settings;
    settings.workingHours.timezone = systemTimeZone;
    return settings;
}

AppSettings AppSettings::fromJson(const QJsonObject& stored, const AppSettings& base)
{
    AppSettings settings = base;
    StoredRecordReader reader(stored);
    reader.read(QStringLiteral("launchAtStartup"), settings.launchAtStartup);
    reader.read(QStringLiteral("startMinimized"), settings.startMinimized);
    reader.read(QStringLiteral("showSystemTrayIcon"), settings.showSystemTrayIcon);
    reader.read(QStringLiteral("soundEnabled"), settings.soundEnabled);
    reader.read(QStringLiteral("soundVolume"), settings.soundVolume, 0, 100);
    reader.read(QStringLiteral("soundType"), settings.soundType);
    reader.read(QStringLiteral("defaultSkipLockDuration"), settings.defaultSkipLockDuration, 0);
    reader.read(QStringLiteral("fullscreenBreakMode"), settings.fullscreenBreakMode);
    reader.read(QStringLiteral("reducedMotion"), settings.reducedMotion);
    reader.read(QStringLiteral("idleEnabled"), settings.idleEnabled);
    reader.read(QStringLiteral("idleThresholdMinutes"), settings.idleThresholdMinutes, 1);
    reader.read(QStringLiteral("idleBehavior"), settings.idleBehavior);
    reader.read(QStringLiteral("displayTarget"), settings.displayTarget);
    if (stored.contains(QLatin1String("selectedMonitorName")))
        reader.readOptional(QStringLiteral("selectedMonitorName"), settings.selectedMonitorName);

    const QJsonValue hours = stored.value(QLatin1String("workingHours"));
    if (hours.isObject())
        settings.workingHours = WorkingHours::fromJson(hours.toObject());
    else if (!hours.isUndefined())
        qWarning() << "Stored working hours are not a record; using the defaults";

    // Fields this version does not know, merged one level deep like the known ones.
    QJsonObject unknown = reader.unreadFields();
    unknown.remove(QStringLiteral("workingHours"));
    for (auto it = unknown.constBegin(); it != unknown.constEnd(); ++it)
        settings.unknownFields.insert(it.key(), it.value());

    warnAboutInvalid(reader, "settings");
    return settings;
}

QJsonObject AppSettings::toJson() const
{
    QJsonObject object = unknownFields;
    object.insert(QStringLiteral("launchAtStartup"), launchAtStartup);
    object.insert(QStringLiteral("startMinimized"), startMinimized);
    object.insert(QStringLiteral("showSystemTrayIcon"), showSystemTrayIcon);
    object.insert(QStringLiteral("soundEnabled"), soundEnabled);
    object.insert(QStringLiteral("soundVolume"), soundVolume);
    object.insert(QStringLiteral("soundType"), soundType);
    object.insert(QStringLiteral("defaultSkipLockDuration"), defaultSkipLockDuration);
    object.insert(QStringLiteral("fullscreenBreakMode"), fullscreenBreakMode);
    object.insert(QStringLiteral("reducedMotion"), reducedMotion);
    object.insert(QStringLiteral("workingHours"), workingHours.toJson());
    object.insert(QStringLiteral("idleEnabled"), idleEnabled);
    object.insert(QStringLiteral("idleThresholdMinutes"), idleThresholdMinutes);
    object.insert(QStringLiteral("idleBehavior"), idleBehavior);
    object.insert(QStringLiteral("displayTarget"), displayTarget);
    if (selectedMonitorName)
        object.insert(QStringLiteral("selectedMonitorName"), *selectedMonitorName);
    return object;
}
