// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SettingsStore.h"

#include "store/KeyValueStore.h"

#include <QDebug>
#include <QTimeZone>

namespace {

bool isThemeChoice(const QString& theme)
{
    return theme == QLatin1String("light") || theme == QLatin1String("dark") || theme == QLatin1String("system");
}

} // namespace

SettingsStore::SettingsStore(KeyValueStore& store, std::function<bool()> systemPrefersDark, QObject* parent)
    : QObject(parent), m_store(store), m_systemPrefersDark(std::move(systemPrefersDark)),
      m_defaults(AppSettings::defaults(QString::fromUtf8(QTimeZone::systemTimeZoneId()))), m_settings(m_defaults)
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
        const AppSettings previous = std::exchange(m_settings, AppSettings::fromJson(stored.toObject(), m_defaults));
        emit settingsChanged(m_settings, previous);
    } else if (!stored.isUndefined() && !stored.isNull()) {
        qWarning() << "Stored settings are not a record; using the defaults";
    }

    const QJsonValue theme = m_store.readStored(QLatin1String(themeKey));
    setTheme(theme.isString() ? theme.toString() : QStringLiteral("system"));
}

void SettingsStore::updateSettings(const QJsonObject& partial)
{
    const AppSettings previous = std::exchange(m_settings, AppSettings::fromJson(partial, m_settings));
    emit settingsChanged(m_settings, previous);
    m_store.writeStored(QLatin1String(settingsKey), m_settings.toJson());
    emit settingsUpdated(partial.keys());
}

void SettingsStore::setTheme(const QString& theme)
{
    if (!isThemeChoice(theme))
        qWarning().noquote() << QStringLiteral("Unknown theme \"%1\"; following the system instead").arg(theme);
    const QString choice = isThemeChoice(theme) ? theme : QStringLiteral("system");
    const QString previous = std::exchange(m_theme, choice);
    if (previous != m_theme)
        emit themeChanged(m_theme, previous);
    m_store.writeStored(QLatin1String(themeKey), m_theme);
    applyTheme();
}

void SettingsStore::applyTheme()
{
    if (m_theme == QLatin1String("system"))
        m_darkApplied = m_systemPrefersDark && m_systemPrefersDark();
    else
        m_darkApplied = m_theme == QLatin1String("dark");
    emit themeApplied(m_darkApplied);
}
