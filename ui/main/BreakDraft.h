// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakDefinition.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The break editor's record while it is edited: the editable fields as typed properties over the record it
// started from, whose id, `enabled` and any field of another version go back unchanged.
class BreakDraft : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString id READ id NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY changed)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY changed)
    Q_PROPERTY(int intervalMinutes READ intervalMinutes WRITE setIntervalMinutes NOTIFY changed)
    Q_PROPERTY(int durationSeconds READ durationSeconds WRITE setDurationSeconds NOTIFY changed)
    // A number, or undefined while the record has none (the global default applies then).
    Q_PROPERTY(QVariant skipAfterSeconds READ skipAfterSeconds WRITE setSkipAfterSeconds NOTIFY changed)
    Q_PROPERTY(bool soundEnabled READ soundEnabled WRITE setSoundEnabled NOTIFY changed)
    Q_PROPERTY(QList<int> activeDays READ activeDays WRITE setActiveDays NOTIFY changed)
    // As typed, until settled.
    Q_PROPERTY(QString startTime READ startTime WRITE setStartTime NOTIFY changed)
    Q_PROPERTY(QString endTime READ endTime WRITE setEndTime NOTIFY changed)
    // Its breaks would start again as soon as they end; allowed, but worth a word.
    Q_PROPERTY(bool followsWithoutPause READ followsWithoutPause NOTIFY changed)

public:
    using QObject::QObject;

    // A new record's values with a fresh id.
    Q_INVOKABLE void startNew();
    // The stored record, all fields as stored.
    Q_INVOKABLE void startFrom(const QJsonObject& record);
    // Each time that reads as a time of day written HH:MM; any other is left as typed, for faults() to refuse.
    Q_INVOKABLE void settleTimes();
    // What submission refuses, keyed by field, as the editor's rules say; empty when the record may be stored.
    Q_INVOKABLE QJsonObject faults() const;
    // The whole record to store.
    Q_INVOKABLE QJsonObject record() const { return m_record.toJson(); }

    QString id() const { return m_record.id; }
    QString name() const { return m_record.name; }
    QString description() const { return m_record.description; }
    QString icon() const { return m_record.icon; }
    int intervalMinutes() const { return m_record.intervalMinutes; }
    int durationSeconds() const { return m_record.durationSeconds; }
    QVariant skipAfterSeconds() const;
    bool soundEnabled() const { return m_record.soundEnabled; }
    QList<int> activeDays() const { return m_record.activeDays; }
    QString startTime() const { return m_record.startTime; }
    QString endTime() const { return m_record.endTime; }
    bool followsWithoutPause() const;

    void setName(const QString& name);
    void setDescription(const QString& description);
    void setIcon(const QString& icon);
    void setIntervalMinutes(int minutes);
    void setDurationSeconds(int seconds);
    void setSkipAfterSeconds(const QVariant& seconds);
    void setSoundEnabled(bool on);
    void setActiveDays(const QList<int>& days);
    void setStartTime(const QString& time);
    void setEndTime(const QString& time);

signals:
    void changed();

private:
    template <typename Value> void set(Value BreakDefinition::*member, const Value& value);

    BreakDefinition m_record;
};
