// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SettingsChoices.h"

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// The user's working days and hours; breaks only fall inside them. The stored keys, defaults and bounds are
// those of the field table in AppSettings.cpp.
struct WorkingHours
{
    WorkingHours();

    QList<int> activeDays;
    QString startTime;
    QString endTime;
    // An IANA zone name; absent or empty means the system's current zone.
    std::optional<QString> timezone;
    QJsonObject unknownFields;

    static WorkingHours fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool operator==(const WorkingHours&) const = default;
};

// Bounds of the settings that hold breaks back or let them be put off.
inline constexpr int maximumPostponeLimit = 5;
inline constexpr int shortestLongestHoldMinutes = 15;
inline constexpr int longestLongestHoldMinutes = 240;

// The global settings. A new record holds the defaults of the field table in AppSettings.cpp, except the
// working hours' zone, which defaults() takes from the system.
struct AppSettings
{
    AppSettings();

    bool launchAtStartup;
    bool startMinimized;
    bool showSystemTrayIcon;
    bool soundEnabled;
    int soundVolume;
    StoredChoice<SoundType::Value> soundType;
    int defaultSkipLockDuration;
    bool fullscreenBreakMode;
    bool reducedMotion;
    WorkingHours workingHours;
    bool idleEnabled;
    int idleThresholdMinutes;
    StoredChoice<IdleBehavior::Value> idleBehavior;
    StoredChoice<DisplayTarget::Value> displayTarget;
    std::optional<QString> selectedMonitorName;
    // How often in a row a break may be put off from its notice or the tray; 0 offers no postponing.
    int postponeLimit;
    // Time away (idle, locked, asleep) at least as long as a break counts as that break taken.
    bool timeAwayCountsAsBreak;
    // A due break waits while a full-screen window of another program has the focus or a call runs...
    bool holdDuringFullscreenAndCalls;
    // ...but never longer than this.
    int longestHoldMinutes;
    // Breaks taken, skipped and put off are written to the break history on this computer.
    bool keepBreakHistory;
    QJsonObject unknownFields;

    static AppSettings defaults(const QString& systemTimeZone);
    // Every stored top-level field laid over `base`; a stored workingHours replaces base's whole.
    static AppSettings fromJson(const QJsonObject& stored, const AppSettings& base);
    QJsonObject toJson() const;

    bool operator==(const AppSettings&) const = default;
};

Q_DECLARE_METATYPE(WorkingHours)
Q_DECLARE_METATYPE(AppSettings)
