// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SettingsChoices.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

struct AppSettings;
class SettingsStore;

// The working hours of a window's settings, one property per field. A change stores the whole working
// hours with that one field replaced.
class WorkingHoursProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<int> activeDays READ activeDays WRITE setActiveDays NOTIFY changed)
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime NOTIFY changed)
    Q_PROPERTY(QString endTime READ endTime WRITE setEndTime NOTIFY changed)
    // Empty while none is set: the system's zone applies.
    Q_PROPERTY(QString timezone READ timezone WRITE setTimezone NOTIFY changed)

public:
    WorkingHoursProperties(SettingsStore& store, QObject* parent);

    QList<int> activeDays() const;
    QString startTime() const;
    QString endTime() const;
    QString timezone() const;
    void setActiveDays(const QList<int>& days);
    void setStartTime(const QString& time);
    void setEndTime(const QString& time);
    void setTimezone(const QString& zone);

signals:
    void changed();

private:
    SettingsStore& m_store;
};

// A window's settings as the views read and write them, one property per stored field: a misspelt field is
// an error in the view instead of a new key in the store file. Every change goes through updateSettings
// carrying that one field.
class SettingsProperties : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool launchAtStartup READ launchAtStartup WRITE setLaunchAtStartup NOTIFY changed)
    Q_PROPERTY(bool startMinimized READ startMinimized WRITE setStartMinimized NOTIFY changed)
    Q_PROPERTY(bool showSystemTrayIcon READ showSystemTrayIcon WRITE setShowSystemTrayIcon NOTIFY changed)
    Q_PROPERTY(bool soundEnabled READ soundEnabled WRITE setSoundEnabled NOTIFY changed)
    Q_PROPERTY(int soundVolume READ soundVolume WRITE setSoundVolume NOTIFY changed)
    Q_PROPERTY(SoundType::Value soundType READ soundType WRITE setSoundType NOTIFY changed)
    Q_PROPERTY(int defaultSkipLockDuration READ defaultSkipLockDuration WRITE setDefaultSkipLockDuration NOTIFY changed)
    Q_PROPERTY(bool fullscreenBreakMode READ fullscreenBreakMode WRITE setFullscreenBreakMode NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY changed)
    Q_PROPERTY(WorkingHoursProperties* workingHours READ workingHours CONSTANT)
    Q_PROPERTY(bool idleEnabled READ idleEnabled WRITE setIdleEnabled NOTIFY changed)
    Q_PROPERTY(int idleThresholdMinutes READ idleThresholdMinutes WRITE setIdleThresholdMinutes NOTIFY changed)
    Q_PROPERTY(IdleBehavior::Value idleBehavior READ idleBehavior WRITE setIdleBehavior NOTIFY changed)
    Q_PROPERTY(DisplayTarget::Value displayTarget READ displayTarget WRITE setDisplayTarget NOTIFY changed)
    // Empty while none is set.
    Q_PROPERTY(QString selectedMonitorName READ selectedMonitorName WRITE setSelectedMonitorName NOTIFY changed)
    Q_PROPERTY(int postponeLimit READ postponeLimit WRITE setPostponeLimit NOTIFY changed)
    Q_PROPERTY(bool timeAwayCountsAsBreak READ timeAwayCountsAsBreak WRITE setTimeAwayCountsAsBreak NOTIFY changed)
    Q_PROPERTY(bool holdDuringFullscreenAndCalls READ holdDuringFullscreenAndCalls WRITE
                   setHoldDuringFullscreenAndCalls NOTIFY changed)
    Q_PROPERTY(int longestHoldMinutes READ longestHoldMinutes WRITE setLongestHoldMinutes NOTIFY changed)
    Q_PROPERTY(bool keepBreakHistory READ keepBreakHistory WRITE setKeepBreakHistory NOTIFY changed)

public:
    SettingsProperties(SettingsStore& store, QObject* parent);

    bool launchAtStartup() const;
    bool startMinimized() const;
    bool showSystemTrayIcon() const;
    bool soundEnabled() const;
    int soundVolume() const;
    SoundType::Value soundType() const;
    int defaultSkipLockDuration() const;
    bool fullscreenBreakMode() const;
    bool reducedMotion() const;
    WorkingHoursProperties* workingHours() const { return m_workingHours; }
    bool idleEnabled() const;
    int idleThresholdMinutes() const;
    IdleBehavior::Value idleBehavior() const;
    DisplayTarget::Value displayTarget() const;
    QString selectedMonitorName() const;
    int postponeLimit() const;
    bool timeAwayCountsAsBreak() const;
    bool holdDuringFullscreenAndCalls() const;
    int longestHoldMinutes() const;
    bool keepBreakHistory() const;

    void setLaunchAtStartup(bool on);
    void setStartMinimized(bool on);
    void setShowSystemTrayIcon(bool on);
    void setSoundEnabled(bool on);
    void setSoundVolume(int percent);
    void setSoundType(SoundType::Value type);
    void setDefaultSkipLockDuration(int seconds);
    void setFullscreenBreakMode(bool on);
    void setReducedMotion(bool on);
    void setIdleEnabled(bool on);
    void setIdleThresholdMinutes(int minutes);
    void setIdleBehavior(IdleBehavior::Value behavior);
    void setDisplayTarget(DisplayTarget::Value target);
    void setSelectedMonitorName(const QString& name);
    void setPostponeLimit(int times);
    void setTimeAwayCountsAsBreak(bool on);
    void setHoldDuringFullscreenAndCalls(bool on);
    void setLongestHoldMinutes(int minutes);
    void setKeepBreakHistory(bool on);

    // Stores the fields that `change` alters in the current settings, each as the field table writes it; a change
    // that alters nothing stores nothing.
    static void storeChange(SettingsStore& store, const std::function<void(AppSettings&)>& change);

signals:
    void changed();

private:
    const AppSettings& settings() const;
    void store(const std::function<void(AppSettings&)>& change);

    SettingsStore& m_store;
    WorkingHoursProperties* m_workingHours;
};
