// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AppSettings.h"
#include "model/SettingsProperties.h"

#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <functional>

class KeyValueStore;

// A window's copy of the global settings, the theme choice and the main window's current page.
// Changes apply in memory, reach observers with the previous state, and are written through whole.
class SettingsStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString currentView READ currentView WRITE setCurrentView NOTIFY currentViewChanged)
    Q_PROPERTY(ThemeChoice::Value theme READ theme WRITE setTheme NOTIFY themeChanged)
    Q_PROPERTY(bool darkApplied READ isDarkApplied NOTIFY themeApplied)
    // The settings as the views read and write them, one property per field.
    Q_PROPERTY(SettingsProperties* settings READ properties CONSTANT)

public:
    static constexpr auto settingsKey = "restova_global_settings_v1";
    static constexpr auto themeKey = "restova_theme_v1";

    // `systemPrefersDark` answers the desktop's light or dark preference at the moment it is asked.
    SettingsStore(KeyValueStore& store, std::function<bool()> systemPrefersDark, QObject* parent = nullptr);

    QString currentView() const { return m_currentView; }
    ThemeChoice::Value theme() const { return m_theme; }
    bool isDarkApplied() const { return m_darkApplied; }
    const AppSettings& settings() const { return m_settings; }
    SettingsProperties* properties() const { return m_properties; }

    Q_INVOKABLE void setCurrentView(const QString& view);
    void loadSettings();
    // Merges `partial` one level deep over the settings and writes the whole record.
    void updateSettings(const QJsonObject& partial);
    // Stores the choice and applies light or dark to this window.
    Q_INVOKABLE void setTheme(ThemeChoice::Value theme);
    // Applies the current choice again without storing it.
    void applyTheme();

signals:
    void currentViewChanged(const QString& view, const QString& previous);
    void themeChanged(ThemeChoice::Value theme, ThemeChoice::Value previous);
    void settingsChanged(const AppSettings& settings, const AppSettings& previous);
    // After the write: which fields the update carried.
    void settingsUpdated(const QStringList& fields);
    // Every time the theme is applied, whether or not it changed.
    void themeApplied(bool dark);

private:
    KeyValueStore& m_store;
    std::function<bool()> m_systemPrefersDark;
    QString m_currentView = QStringLiteral("dashboard");
    ThemeChoice::Value m_theme = ThemeChoice::System;
    bool m_darkApplied = false;
    // Built once at start-up, with the system's zone of that moment.
    const AppSettings m_defaults;
    AppSettings m_settings;
    SettingsProperties* m_properties;
};
