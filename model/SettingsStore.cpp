// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SettingsStore.h"

#include "model/RecordsLog.h"
#include "store/KeyValueStore.h"

#include <QDebug>
#include <QTimeZone>

namespace {

// A stored name this version does not know, or no name at all, follows the system.
ThemeChoice::Value storedTheme(const QJsonValue& stored)
{
    // An absent or null value is no string either, so it falls back without a warning.
    if (!stored.isString())
        return ThemeChoice::System;
    const std::optional<ThemeChoice::Value> choice = choiceFromName<ThemeChoice::Value>(stored.toString());
    if (!choice)
        qCWarning(lcRecords).noquote()
            << QStringLiteral("Unknown theme \"%1\"; following the system instead").arg(stored.toString());
    return choice.value_or(ThemeChoice::System);
}

} // namespace

// Members initialise in the order the header declares them, so m_defaults has to stay ahead of
// m_settings, which is copied from it.
SettingsStore::SettingsStore(KeyValueStore& store, std::function<bool()> systemPrefersDark, QObject* parent)
    : QObject(parent), m_store(store), m_systemPrefersDark(std::move(systemPrefersDark)),
      m_defaults(AppSettings::defaults(QString::fromUtf8(QTimeZone::systemTimeZoneId()))), m_settings(m_defaults),
      m_properties(new SettingsProperties(*this, this))
{
}

void SettingsStore::setCurrentView(const QString& view)
{
    if (view == m_currentView)
        return;
    const QString previous = std::exchange(m_currentView, view);
    emit currentViewChanged(m_currentView, previous);
}

void SettingsStore::loadSettings()
{
    const QJsonValue stored = m_store.readStored(QLatin1String(settingsKey));
    if (stored.isObject()) {
        // Fields the record lacks are filled from the defaults, not from the settings held so far.
        const AppSettings previous = std::exchange(m_settings, AppSettings::fromJson(stored.toObject(), m_defaults));
        emit settingsChanged(m_settings, previous);
    } else if (!stored.isUndefined() && !stored.isNull()) {
        qCWarning(lcRecords) << "Stored settings are not a record; using the defaults";
    }

    // Goes through setTheme, so loading also writes the choice back and applies it, even when it
    // is unchanged.
    setTheme(storedTheme(m_store.readStored(QLatin1String(themeKey))));
}

void SettingsStore::updateSettings(const QJsonObject& partial)
{
    // The current settings are the base here, and fromJson is done with them before the exchange
    // replaces them.
    const AppSettings previous = std::exchange(m_settings, AppSettings::fromJson(partial, m_settings));
    // Observers hear of the change before it is written; settingsUpdated waits until after.
    emit settingsChanged(m_settings, previous);
    m_store.writeStored(QLatin1String(settingsKey), m_settings.toJson());
    emit settingsUpdated(partial.keys());
}

void SettingsStore::setTheme(ThemeChoice::Value theme)
{
    const ThemeChoice::Value previous = std::exchange(m_theme, theme);
    // Only the signal depends on a difference; the write and applyTheme run on every call.
    if (previous != m_theme)
        emit themeChanged(m_theme, previous);
    m_store.writeStored(QLatin1String(themeKey), choiceName(m_theme));
    applyTheme();
}

void SettingsStore::applyTheme()
{
    // The desktop is asked again on each call, so calling this after its preference changes picks
    // that up. Without a function to ask, the result is light.
    if (m_theme == ThemeChoice::System)
        m_darkApplied = m_systemPrefersDark && m_systemPrefersDark();
    else
        m_darkApplied = m_theme == ThemeChoice::Dark;
    emit themeApplied(m_darkApplied);
}
