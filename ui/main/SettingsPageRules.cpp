// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SettingsPageRules.h"

#include "app/TrayAbsence.h"
#include "ui/main/CreditLine.h"
#include "ui/main/MonitorOptions.h"
#include "ui/main/SettingsFields.h"
#include "ui/main/TimeZoneOptions.h"

#include <QJsonObject>
#include <QTimeZone>

namespace {

// Connects the settings page in QML with the plain rule functions: variant lists and maps come in,
// are turned into typed values, and the answers go back as maps, lists or text. Methods that share
// a function's name reach it through ::, as they would otherwise call themselves. The zone list is
// the only state and is fixed at construction. adoptFirstMonitor is the one method that changes
// anything, and it does so through the store it is given.
QList<MonitorInfo> monitorsOf(const QVariantList& list)
{
    QList<MonitorInfo> monitors;
    for (const QVariant& entry : list) {
        // An entry that is no map, or lacks a key, gives empty text and zeros and is still added,
        // so places in the list stay the same.
        const QVariantMap monitor = entry.toMap();
        monitors.append(
            {monitor.value(QStringLiteral("name")).toString(),
             QPoint(monitor.value(QStringLiteral("x")).toInt(), monitor.value(QStringLiteral("y")).toInt()),
             QSize(monitor.value(QStringLiteral("width")).toInt(), monitor.value(QStringLiteral("height")).toInt())});
    }
    return monitors;
}

// The view reads these two keys by name, so renaming one here breaks the number fields without a
// compile error.
QVariantMap numberMap(const SettingsNumber& number)
{
    return {{QStringLiteral("value"), number.value}, {QStringLiteral("message"), number.message}};
}

QString systemZone()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

} // namespace

// The list takes in the system zone as it is now, while shownTimeZone() asks for that zone anew on
// each call.
SettingsPageRules::SettingsPageRules(QObject* parent)
    : QObject(parent), m_timeZones(timeZoneOptions(QTimeZone::availableTimeZoneIds(), systemZone()))
{
}

QVariantMap SettingsPageRules::skipLockToStore(const QString& text) const
{
    return numberMap(::skipLockToStore(text));
}

QVariantMap SettingsPageRules::idleThresholdToStore(const QString& text) const
{
    return numberMap(::idleThresholdToStore(text));
}

QVariantMap SettingsPageRules::postponeLimitToStore(const QString& text) const
{
    return numberMap(::postponeLimitToStore(text));
}

QVariantMap SettingsPageRules::longestHoldToStore(const QString& text) const
{
    return numberMap(::longestHoldToStore(text));
}

QVariantList SettingsPageRules::monitorOptions(const QVariantList& monitors) const
{
    QVariantList options;
    // An empty list still gives one entry, the disabled "Loading monitors...".
    for (const MonitorOption& option : ::monitorOptions(monitorsOf(monitors))) {
        options.append(QVariantMap{{QStringLiteral("value"), option.value},
                                   {QStringLiteral("label"), option.label},
                                   {QStringLiteral("disabled"), option.disabled}});
    }
    return options;
}

void SettingsPageRules::adoptFirstMonitor(SettingsStore* store, const QVariantList& monitors) const
{
    // QML can pass null for an object argument.
    if (!store)
        return;
    const std::optional<QString> adopted = monitorToAdopt(monitorsOf(monitors), store->settings().selectedMonitorName);
    // Writes only while the stored name is absent or empty, so calling this again with a fresh
    // list leaves an existing choice alone.
    if (adopted)
        store->updateSettings({{QStringLiteral("selectedMonitorName"), *adopted}});
}

QString SettingsPageRules::shownTimeZone(const QVariant& stored) const
{
    // Undefined in QML arrives as an invalid variant and null as a null one; both mean that no
    // zone is stored.
    const std::optional<QString> zone =
        stored.isValid() && !stored.isNull() ? std::optional(stored.toString()) : std::nullopt;
    return ::shownTimeZone(m_timeZones, zone, systemZone());
}

QString SettingsPageRules::startMinimizedNote(bool startMinimized, bool trayIconOn, bool trayAvailable) const
{
    // With the setting off, an opening window is what the user expects, so there is nothing to
    // explain.
    if (!startMinimized)
        return {};
    // No default case, so compilers that check enum switches can point out a newly added reason.
    // The return after the switch covers a value outside the named ones.
    switch (trayAbsence(trayIconOn, trayAvailable)) {
    case TrayAbsence::None:
        return {};
    case TrayAbsence::IconOff:
        return QStringLiteral("The tray icon is off, so Restova opens its window at start.");
    case TrayAbsence::NoTrayOnDesktop:
        return QStringLiteral("This desktop shows no tray icons, so Restova opens its window at start.");
    }
    return {};
}

QString SettingsPageRules::creditLine(double nowMs) const
{
    // QML numbers are doubles, which hold present-day milliseconds exactly; the cast only cuts off
    // a fraction.
    return ::creditLine(static_cast<qint64>(nowMs));
}
