// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SettingsProperties.h"

#include "model/SettingsStore.h"

#include <QJsonObject>

// Turns property reads and writes into lookups in, and partial updates of, the settings a
// SettingsStore holds. Neither class keeps a copy of a value: each getter asks the store afresh.
// Each setter passes a small function to storeChange, which runs it on a copy, compares the JSON
// before and after, and hands the differing keys to updateSettings. The store then replaces its
// settings and emits settingsChanged, which both classes pass on as their own changed signal, so
// that bound views read again. Both hold the store by reference, so it must be alive whenever a
// property is used.
WorkingHoursProperties::WorkingHoursProperties(SettingsStore& store, QObject* parent) : QObject(parent), m_store(store)
{
}

QList<int> WorkingHoursProperties::activeDays() const
{
    return m_store.settings().workingHours.activeDays;
}

QString WorkingHoursProperties::startTime() const
{
    return m_store.settings().workingHours.startTime;
}

QString WorkingHoursProperties::endTime() const
{
    return m_store.settings().workingHours.endTime;
}

QString WorkingHoursProperties::timezone() const
{
    // The optional is flattened here, so a view cannot tell an unset zone from one stored as an
    // empty text.
    return m_store.settings().workingHours.timezone.value_or(QString());
}

void WorkingHoursProperties::setActiveDays(const QList<int>& days)
{
    // Capturing by reference holds because storeChange runs the function before it returns and
    // keeps no copy of it.
    SettingsProperties::storeChange(m_store, [&](AppSettings& settings) { settings.workingHours.activeDays = days; });
}

void WorkingHoursProperties::setStartTime(const QString& time)
{
    SettingsProperties::storeChange(m_store, [&](AppSettings& settings) { settings.workingHours.startTime = time; });
}

void WorkingHoursProperties::setEndTime(const QString& time)
{
    SettingsProperties::storeChange(m_store, [&](AppSettings& settings) { settings.workingHours.endTime = time; });
}

void WorkingHoursProperties::setTimezone(const QString& zone)
{
    SettingsProperties::storeChange(m_store, [&](AppSettings& settings) { settings.workingHours.timezone = zone; });
}

// The working hours object is a child of this one and its pointer is set only here, which is what
// lets the header declare that property CONSTANT.
SettingsProperties::SettingsProperties(SettingsStore& store, QObject* parent)
    : QObject(parent), m_store(store), m_workingHours(new WorkingHoursProperties(store, this))
{
    // The old and new settings that settingsChanged carries are dropped, as Qt lets a signal drive
    // another with fewer parameters. One signal serves the writable properties, so a change to one
    // field makes views read the others they are bound to as well.
    connect(&store, &SettingsStore::settingsChanged, this, &SettingsProperties::changed);
    connect(&store, &SettingsStore::settingsChanged, m_workingHours, &WorkingHoursProperties::changed);
}

// Finds what `change` touched by comparing, not by being told. If the volume goes from 50 to 80,
// the two JSON objects differ in that one key and `altered` holds it alone, with 80. Setting 50
// again leaves `altered` empty, and neither a signal nor a write follows.
void SettingsProperties::storeChange(SettingsStore& store, const std::function<void(AppSettings&)>& change)
{
    const QJsonObject before = store.settings().toJson();
    // Works on a copy, because updateSettings still needs the store's old state to report it to
    // observers as the previous one.
    AppSettings changed = store.settings();
    change(changed);
    const QJsonObject after = changed.toJson();

    // The keys come from the field table's own writing, so no setter names one.
    QJsonObject altered;
    // Catches added keys as well as changed ones: value() gives undefined for a key that `before`
    // lacks, and that differs from the value found in `after`.
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (before.value(it.key()) != it.value())
            altered.insert(it.key(), it.value());
    }
    // Leaving a vanished key out of the update would keep its old value, since updates merge over
    // the current settings. It goes in as null instead, which StoredRecordReader's readOptional
    // takes as not set.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!after.contains(it.key()))
            altered.insert(it.key(), QJsonValue::Null);
    }
    // updateSettings does not look for an empty update: it would emit its signals and write the
    // record all the same.
    if (!altered.isEmpty())
        store.updateSettings(altered);
}

const AppSettings& SettingsProperties::settings() const
{
    // A reference to the store's live settings, not a snapshot: one held across an update shows
    // the new values.
    return m_store.settings();
}

void SettingsProperties::store(const std::function<void(AppSettings&)>& change)
{
    storeChange(m_store, change);
}

bool SettingsProperties::launchAtStartup() const
{
    return settings().launchAtStartup;
}

bool SettingsProperties::startMinimized() const
{
    return settings().startMinimized;
}

bool SettingsProperties::showSystemTrayIcon() const
{
    return settings().showSystemTrayIcon;
}

bool SettingsProperties::soundEnabled() const
{
    return settings().soundEnabled;
}

int SettingsProperties::soundVolume() const
{
    return settings().soundVolume;
}

SoundType::Value SettingsProperties::soundType() const
{
    // Reads as Unknown when the stored name is not among SoundType's names, so a view has to cope
    // with that value too.
    return settings().soundType.value();
}

int SettingsProperties::defaultSkipLockDuration() const
{
    return settings().defaultSkipLockDuration;
}

bool SettingsProperties::fullscreenBreakMode() const
{
    return settings().fullscreenBreakMode;
}

bool SettingsProperties::reducedMotion() const
{
    return settings().reducedMotion;
}

bool SettingsProperties::idleEnabled() const
{
    return settings().idleEnabled;
}

int SettingsProperties::idleThresholdMinutes() const
{
    return settings().idleThresholdMinutes;
}

IdleBehavior::Value SettingsProperties::idleBehavior() const
{
    return settings().idleBehavior.value();
}

DisplayTarget::Value SettingsProperties::displayTarget() const
{
    return settings().displayTarget.value();
}

QString SettingsProperties::selectedMonitorName() const
{
    return settings().selectedMonitorName.value_or(QString());
}

void SettingsProperties::setLaunchAtStartup(bool on)
{
    store([=](AppSettings& settings) { settings.launchAtStartup = on; });
}

void SettingsProperties::setStartMinimized(bool on)
{
    store([=](AppSettings& settings) { settings.startMinimized = on; });
}

void SettingsProperties::setShowSystemTrayIcon(bool on)
{
    store([=](AppSettings& settings) { settings.showSystemTrayIcon = on; });
}

void SettingsProperties::setSoundEnabled(bool on)
{
    store([=](AppSettings& settings) { settings.soundEnabled = on; });
}

void SettingsProperties::setSoundVolume(int percent)
{
    // No range is checked here: the number goes on as given, and the store holds what
    // AppSettings::fromJson makes of it.
    store([=](AppSettings& settings) { settings.soundVolume = percent; });
}

void SettingsProperties::setSoundType(SoundType::Value type)
{
    store([=](AppSettings& settings) { settings.soundType = type; });
}

void SettingsProperties::setDefaultSkipLockDuration(int seconds)
{
    store([=](AppSettings& settings) { settings.defaultSkipLockDuration = seconds; });
}

void SettingsProperties::setFullscreenBreakMode(bool on)
{
    store([=](AppSettings& settings) { settings.fullscreenBreakMode = on; });
}

int SettingsProperties::postponeLimit() const
{
    return settings().postponeLimit;
}

bool SettingsProperties::timeAwayCountsAsBreak() const
{
    return settings().timeAwayCountsAsBreak;
}

bool SettingsProperties::holdDuringFullscreenAndCalls() const
{
    return settings().holdDuringFullscreenAndCalls;
}

int SettingsProperties::longestHoldMinutes() const
{
    return settings().longestHoldMinutes;
}

void SettingsProperties::setPostponeLimit(int times)
{
    store([=](AppSettings& settings) { settings.postponeLimit = times; });
}

void SettingsProperties::setTimeAwayCountsAsBreak(bool on)
{
    store([=](AppSettings& settings) { settings.timeAwayCountsAsBreak = on; });
}

void SettingsProperties::setHoldDuringFullscreenAndCalls(bool on)
{
    store([=](AppSettings& settings) { settings.holdDuringFullscreenAndCalls = on; });
}

void SettingsProperties::setLongestHoldMinutes(int minutes)
{
    store([=](AppSettings& settings) { settings.longestHoldMinutes = minutes; });
}

bool SettingsProperties::keepBreakHistory() const
{
    return settings().keepBreakHistory;
}

void SettingsProperties::setKeepBreakHistory(bool on)
{
    store([=](AppSettings& settings) { settings.keepBreakHistory = on; });
}

void SettingsProperties::setReducedMotion(bool on)
{
    store([=](AppSettings& settings) { settings.reducedMotion = on; });
}

void SettingsProperties::setIdleEnabled(bool on)
{
    store([=](AppSettings& settings) { settings.idleEnabled = on; });
}

void SettingsProperties::setIdleThresholdMinutes(int minutes)
{
    store([=](AppSettings& settings) { settings.idleThresholdMinutes = minutes; });
}

void SettingsProperties::setIdleBehavior(IdleBehavior::Value behavior)
{
    store([=](AppSettings& settings) { settings.idleBehavior = behavior; });
}

void SettingsProperties::setDisplayTarget(DisplayTarget::Value target)
{
    // Changes the target alone; the monitor's name is a field of its own and is not cleared along
    // with it.
    store([=](AppSettings& settings) { settings.displayTarget = target; });
}

void SettingsProperties::setSelectedMonitorName(const QString& name)
{
    // Captures by reference, unlike the setters above, which sparing a copy of the text allows
    // because the function runs before this call returns.
    store([&](AppSettings& settings) { settings.selectedMonitorName = name; });
}
