// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/SettingsStore.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The settings page's rules as its view reaches them. Monitor lists come as Program.monitors() gives them.
class SettingsPageRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList timeZones READ timeZones CONSTANT)

public:
    explicit SettingsPageRules(QObject* parent = nullptr);

    // {value, message}: the whole number to store for the text of a number field, and what to say under it
    // when that is not the number typed (empty otherwise).
    Q_INVOKABLE QVariantMap skipLockToStore(const QString& text) const;
    Q_INVOKABLE QVariantMap idleThresholdToStore(const QString& text) const;
    Q_INVOKABLE QVariantMap postponeLimitToStore(const QString& text) const;
    Q_INVOKABLE QVariantMap longestHoldToStore(const QString& text) const;

    // [{value, label, disabled}] for "Choose Monitor".
    Q_INVOKABLE QVariantList monitorOptions(const QVariantList& monitors) const;
    // Stores the first monitor as the selected one while none is selected.
    Q_INVOKABLE void adoptFirstMonitor(SettingsStore* store, const QVariantList& monitors) const;

    QStringList timeZones() const { return m_timeZones; }
    // `stored` is the working hours' zone, undefined when absent.
    Q_INVOKABLE QString shownTimeZone(const QVariant& stored) const;

    // Said under "Start Minimized" when the window opens at start all the same; empty otherwise.
    Q_INVOKABLE QString startMinimizedNote(bool startMinimized, bool trayIconOn, bool trayAvailable) const;

    Q_INVOKABLE QString creditLine(double nowMs) const;

private:
    // Read from the system's zone database once, when the page first asks.
    const QStringList m_timeZones;
};
