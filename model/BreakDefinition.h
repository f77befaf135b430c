// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One break schedule. A new record holds the defaults of the field table in BreakDefinition.cpp, with an
// empty id.
struct BreakDefinition
{
    BreakDefinition();

    QString id;
    QString name;
    QString description;
    QString icon;
    bool enabled;
    int intervalMinutes;
    int durationSeconds;
    // Absent: the global default skip lock applies.
    std::optional<int> skipAfterSeconds;
    bool soundEnabled;
    QList<int> activeDays;
    QString startTime;
    QString endTime;
    // Fields written by another version, carried through unchanged.
    QJsonObject unknownFields;

    // A new record with a fresh random id.
    static BreakDefinition newRecord();
    // Nothing when the value is not an object with a text id; fields that are missing or of the
    // wrong kind keep their values from `base` (a new record's defaults unless given), with one
    // warning for the record.
    static std::optional<BreakDefinition> fromJson(const QJsonValue& value, const BreakDefinition& base);
    static std::optional<BreakDefinition> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const BreakDefinition&) const = default;
};

Q_DECLARE_METATYPE(BreakDefinition)

using BreakList = QList<BreakDefinition>;

// The eight pictograms a break can show, in the icon picker's order.
const QStringList& breakIconNames();
// The record with that id, or null; the pointer lasts as long as the list is left unchanged.
const BreakDefinition* findBreakById(const BreakList& breaks, const QString& id);
// A pointer into a list about to be gone would dangle.
const BreakDefinition* findBreakById(BreakList&& breaks, const QString& id) = delete;
// The four schedules of a first start, in their tie-break order.
BreakList defaultBreaks();
// Entries that cannot be records are dropped with a warning.
BreakList breaksFromJson(const QJsonArray& array);
QJsonArray breaksToJson(const BreakList& breaks);
