// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The user's working days and hours; breaks only fall inside them.
struct WorkingHours
{
    QList<int> activeDays{1, 2, 3, 4, 5};
    QString startTime = QStringLiteral("09:00");
    QString endTime = QStringLiteral("18:00");
    // An IANA zone name; absent or empty means the system's current zone.
    std::optional<QString> timezone;
    QJsonObject unknownFields;

    static WorkingHours fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const WorkingHours&) const = default;
};

// The global settings. The members' initial values are the defaults, except the working hours'
// zone, which defaults() takes from the system.
struct AppSettings
{
    bool launchAtStartup = false;
    bool startMinimized = false;
    bool showSystemTrayIcon = true;
    bool soundEnabled = true;
    int soundVolume = 50;
    QString soundType = QStringLiteral("chime");
    int defaultSkipLockDuration = 60;
    bool fullscreenBreakMode = true;
    bool reducedMotion = false;
    WorkingHours workingHours;
    bool idleEnabled = true;
    int idleThresholdMinutes = 5;
    QString idleBehavior = QStringLiteral("postpone");
    QString displayTarget = QStringLiteral("primary");
    std::optional<QString> selectedMonitorName;
    QJsonObject unknownFields;

    static AppSettings defaults(const QString& systemTimeZone);
    // Every stored top-level field laid over `base`; a stored workingHours replaces base's whole.
    static AppSettings fromJson(const QJsonObject& stored, const AppSettings& base);
    QJsonObject toJson() const;

    bool operator==(const AppSettings&) const = default;
};

Q_DECLARE_METATYPE(WorkingHours)
Q_DECLARE_METATYPE(AppSettings)
