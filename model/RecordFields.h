// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/StoredChoice.h"
#include "model/StoredRecordReader.h"
#include "model/Weekdays.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

// One stored field of a record: its key, the member it fills, the member's default and how a stored value is
// read. A value of the wrong kind or out of bounds leaves the member as it was and is noted by the reader.
template <typename Record> struct RecordField
{
    QString key;
    std::function<void(Record&)> setDefault;
    std::function<void(StoredRecordReader&, Record&)> read;
    std::function<void(const Record&, QJsonObject&)> write;
};

template <typename Record> using RecordFields = QList<RecordField<Record>>;

// What an optional field's absence means when a stored record is laid over an earlier one.
enum class WhenAbsent { Clears, KeepsEarlier };

namespace Field {

template <typename Record, typename Value>
RecordField<Record> plain(const char* key, Value Record::*member, Value initial)
{
    return {QLatin1String(key), [=](Record& record) { record.*member = initial; },
            [=](StoredRecordReader& reader, Record& record) { reader.read(QLatin1String(key), record.*member); },
            [=](const Record& record, QJsonObject& object) { object.insert(QLatin1String(key), record.*member); }};
}

template <typename Record> RecordField<Record> flag(const char* key, bool Record::*member, bool initial)
{
    return plain(key, member, initial);
}

template <typename Record> RecordField<Record> text(const char* key, QString Record::*member, const char* initial = "")
{
    return plain(key, member, QString::fromLatin1(initial));
}

// Whole numbers from `minimum` to `maximum`.
template <typename Record>
RecordField<Record> wholeNumber(const char* key, int Record::*member, int initial, int minimum,
                                int maximum = std::numeric_limits<int>::max())
{
    return {QLatin1String(key), [=](Record& record) { record.*member = initial; },
            [=](StoredRecordReader& reader, Record& record) {
                reader.read(QLatin1String(key), record.*member, minimum, maximum);
            },
            [=](const Record& record, QJsonObject& object) { object.insert(QLatin1String(key), record.*member); }};
}

// Absent or null means "not set", which is valid and clears the member.
template <typename Record>
RecordField<Record> optionalWholeNumber(const char* key, std::optional<int> Record::*member, std::optional<int> initial,
                                        int minimum)
{
    return {QLatin1String(key), [=](Record& record) { record.*member = initial; },
            [=](StoredRecordReader& reader, Record& record) {
                reader.readOptional(QLatin1String(key), record.*member, minimum);
            },
            [=](const Record& record, QJsonObject& object) {
                if (record.*member)
                    object.insert(QLatin1String(key), *(record.*member));
            }};
}

// Null means "not set"; absence clears it or keeps the earlier value, as `whenAbsent` says. No default.
template <typename Record>
RecordField<Record> optionalText(const char* key, std::optional<QString> Record::*member, WhenAbsent whenAbsent)
{
    return {QLatin1String(key), [=](Record& record) { (record.*member).reset(); },
            [=](StoredRecordReader& reader, Record& record) {
                if (whenAbsent == WhenAbsent::Clears || reader.contains(QLatin1String(key)))
                    reader.readOptional(QLatin1String(key), record.*member);
            },
            [=](const Record& record, QJsonObject& object) {
                if (record.*member)
                    object.insert(QLatin1String(key), *(record.*member));
            }};
}

// "HH:MM" on the 24-hour clock, zero-padded.
template <typename Record> RecordField<Record> timeOfDay(const char* key, QString Record::*member, const char* initial)
{
    return {
        QLatin1String(key), [=](Record& record) { record.*member = QString::fromLatin1(initial); },
        [=](StoredRecordReader& reader, Record& record) { reader.readTimeOfDay(QLatin1String(key), record.*member); },
        [=](const Record& record, QJsonObject& object) { object.insert(QLatin1String(key), record.*member); }};
}

// Weekday numbers 0 (Sunday) to 6.
template <typename Record> RecordField<Record> weekdays(const char* key, QList<int> Record::*member, QList<int> initial)
{
    return {
        QLatin1String(key), [=](Record& record) { record.*member = initial; },
        [=](StoredRecordReader& reader, Record& record) { reader.readWeekdays(QLatin1String(key), record.*member); },
        [=](const Record& record, QJsonObject& object) {
            object.insert(QLatin1String(key), weekdaysToJson(record.*member));
        }};
}

// A text naming one of a choice's values; a text this version does not know is kept as it was stored.
template <typename Record, typename Enum>
RecordField<Record> choice(const char* key, StoredChoice<Enum> Record::*member, Enum initial)
{
    return {
        QLatin1String(key), [=](Record& record) { record.*member = initial; },
        [=](StoredRecordReader& reader, Record& record) {
            QString stored;
            if (reader.read(QLatin1String(key), stored))
                record.*member = StoredChoice<Enum>::fromName(stored);
        },
        [=](const Record& record, QJsonObject& object) { object.insert(QLatin1String(key), (record.*member).name()); }};
}

} // namespace Field

template <typename Record> void setDefaults(Record& record, const RecordFields<Record>& fields)
{
    for (const RecordField<Record>& field : fields)
        field.setDefault(record);
}

template <typename Record>
void readFields(StoredRecordReader& reader, Record& record, const RecordFields<Record>& fields)
{
    for (const RecordField<Record>& field : fields)
        field.read(reader, record);
}

template <typename Record>
void writeFields(const Record& record, QJsonObject& object, const RecordFields<Record>& fields)
{
    for (const RecordField<Record>& field : fields)
        field.write(record, object);
}
