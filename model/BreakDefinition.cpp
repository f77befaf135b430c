// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BreakDefinition.h"

#include "model/RecordFields.h"
#include "model/RecordsLog.h"

#include <QDebug>
#include <QUuid>

#include <algorithm>

namespace {

// Defines how a break schedule is read, written and first created. One field table drives the
// constructor's defaults, fromJson() and toJson(), and the list functions apply those record by
// record. Reading lays a stored object over a base record, so a faulty field costs only itself,
// while an entry without a text id is dropped whole. The default schedules are built from the same
// table's defaults, then widened to run every day around the clock.
const QList<int> everyDay{0, 1, 2, 3, 4, 5, 6};

// Built once, on the first call. Intervals and durations start at 1, so a stored 0 is rejected and
// the earlier value stays. A skipAfterSeconds of 0 is valid and differs from an absent one, which
// clears the member.
const RecordFields<BreakDefinition>& breakFields()
{
    using Record = BreakDefinition;
    static const RecordFields<Record> fields{
        Field::text("id", &Record::id),
        Field::text("name", &Record::name),
        Field::text("description", &Record::description),
        Field::text("icon", &Record::icon, "Coffee"),
        Field::flag("enabled", &Record::enabled, true),
        Field::wholeNumber("intervalMinutes", &Record::intervalMinutes, 45, 1),
        Field::wholeNumber("durationSeconds", &Record::durationSeconds, 300, 1),
        Field::optionalWholeNumber("skipAfterSeconds", &Record::skipAfterSeconds, 60, 0),
        Field::flag("soundEnabled", &Record::soundEnabled, true),
        Field::weekdays("activeDays", &Record::activeDays, {1, 2, 3, 4, 5}),
        Field::timeOfDay("startTime", &Record::startTime, "09:00"),
        Field::timeOfDay("endTime", &Record::endTime, "17:00"),
    };
    return fields;
}

BreakDefinition seeded(const char* id, const char* name, const char* description, const char* icon, int intervalMinutes,
                       int durationSeconds)
{
    // Starts from the table's defaults, so enabled and soundEnabled are on without being set here.
    // The texts are read as Latin-1.
    BreakDefinition record;
    record.id = QString::fromLatin1(id);
    record.name = QString::fromLatin1(name);
    record.description = QString::fromLatin1(description);
    record.icon = QString::fromLatin1(icon);
    record.intervalMinutes = intervalMinutes;
    record.durationSeconds = durationSeconds;
    record.skipAfterSeconds = 60;
    // Replaces the table's Monday to Friday, 09:00 to 17:00, which a record the user adds starts
    // with.
    record.activeDays = everyDay;
    record.startTime = QStringLiteral("00:00");
    record.endTime = QStringLiteral("23:59");
    return record;
}

} // namespace

BreakDefinition::BreakDefinition()
{
    // The id comes out empty; newRecord() or the caller has to supply one before the record can be
    // told from others.
    setDefaults(*this, breakFields());
}

BreakDefinition BreakDefinition::newRecord()
{
    BreakDefinition record;
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return record;
}

std::optional<BreakDefinition> BreakDefinition::fromJson(const QJsonValue& value, const BreakDefinition& base)
{
    const QJsonObject object = value.toObject();
    // toObject() gives an empty object for a value of another kind, so looking up the id is
    // harmless even then. An id of 7 drops the entry; an empty text passes.
    if (!value.isObject() || !object.value(QLatin1String("id")).isString()) {
        qCWarning(lcRecords) << "Dropped a stored break that is not a record with a text id:" << value;
        return std::nullopt;
    }

    BreakDefinition record = base;
    StoredRecordReader reader(object);
    readFields(reader, record, breakFields());
    // Replaces the base's unknown fields and does not merge them, so a caller that wants them kept
    // must include them in the value, as BreakStore::updateBreak() does by starting from toJson().
    record.unknownFields = reader.unreadFields();

    const QStringList faulty = reader.missingFields() + reader.invalidFields();
    // Both texts go into one arg() call, which fills the places in a single pass, so an id that
    // itself contains "%2" is printed as it is.
    if (!faulty.isEmpty())
        qCWarning(lcRecords).noquote() << QStringLiteral(
                                              "Break \"%1\" lacks valid %2; keeping the earlier or default values")
                                              .arg(record.id, faulty.join(QStringLiteral(", ")));
    return record;
}

std::optional<BreakDefinition> BreakDefinition::fromJson(const QJsonValue& value)
{
    return fromJson(value, BreakDefinition());
}

QJsonObject BreakDefinition::toJson() const
{
    // Known fields are written over the unknown ones and win on an equal key. An unset
    // skipAfterSeconds writes no key, which reads back as unset.
    QJsonObject object = unknownFields;
    writeFields(*this, object, breakFields());
    return object;
}

BreakList defaultBreaks()
{
    // The ids are fixed, so restoring the defaults gives the same ids each time, unlike the random
    // ones of newRecord().
    return {
        seeded("water-break", "Water Break", "Time to hydrate! Grab a glass of water.", "Coffee", 45, 120),
        seeded("eye-rest", "Eye Rest", "Look away from the screen to reduce eye strain.", "Eye", 30, 60),
        seeded("walking-break", "Walking Break", "Take a short walk to keep the blood flowing.", "Footprints", 120,
               300),
        seeded("stretch-break", "Stretch Break", "Stretch your arms and back.", "Move", 90, 180),
    };
}

BreakList breaksFromJson(const QJsonArray& array)
{
    BreakList breaks;
    for (const QJsonValue& entry : array) {
        // The remaining entries keep their order. Equal ids are not filtered out here.
        if (auto record = BreakDefinition::fromJson(entry))
            breaks.append(*record);
    }
    return breaks;
}

QJsonArray breaksToJson(const BreakList& breaks)
{
    QJsonArray array;
    for (const BreakDefinition& record : breaks)
        array.append(record.toJson());
    return array;
}

const BreakDefinition* findBreakById(const BreakList& breaks, const QString& id)
{
    // With duplicate ids the first in the list is found.
    const auto found =
        std::find_if(breaks.begin(), breaks.end(), [&id](const BreakDefinition& record) { return record.id == id; });
    return found == breaks.end() ? nullptr : &*found;
}

const QStringList& breakIconNames()
{
    static const QStringList names{QStringLiteral("Coffee"), QStringLiteral("Eye"),   QStringLiteral("Footprints"),
                                   QStringLiteral("Move"),   QStringLiteral("Users"), QStringLiteral("Moon"),
                                   QStringLiteral("Heart"),  QStringLiteral("Bath")};
    return names;
}
