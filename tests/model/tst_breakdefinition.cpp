// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BreakDefinition.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

// Records from a hand-edited or older store file: whatever is wrong in one field must not cost
// the others, nor crash, nor lose what another version wrote.
class TestBreakDefinition : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test itself: it fills the table for the slot of the same name, which then runs once
    // per row.
    void defaultsAreTheFourSeededBreaks();
    void newRecordHasRandomUuid();
    void roundTripKeepsEveryField();
    void faultyFieldsTakeNewRecordDefaults_data();
    void faultyFieldsTakeNewRecordDefaults();
    void goodValuesAreTaken_data();
    void goodValuesAreTaken();
    void entriesThatCannotBeRecordsAreDropped();
};

namespace {

// Text that is not valid JSON, or not an object, gives an empty object instead of an error, so a
// typo in a literal shows up later as a failed comparison.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// A complete stored record, as the program writes it.
QJsonObject storedRecord()
{
    // Each value differs from the one a new record has, such as 20 minutes against 45 or "Heart"
    // against "Coffee". A field that wrongly fell back to its default therefore cannot pass by
    // chance. Keep that difference when changing a value here.
    return parse(R"({"id": "r1", "name": "Neck", "description": "Roll it", "icon": "Heart", "enabled": false,
                     "intervalMinutes": 20, "durationSeconds": 30, "skipAfterSeconds": 5, "soundEnabled": false,
                     "activeDays": [0, 6], "startTime": "08:30", "endTime": "12:00"})");
}

} // namespace

void TestBreakDefinition::defaultsAreTheFourSeededBreaks()
{
    const BreakList breaks = defaultBreaks();
    QStringList ids;
    for (const BreakDefinition& record : breaks)
        ids << record.id;
    // The comparison covers order as well as content, and the lookups by position further down
    // depend on it: 0 is water, 1 eye rest, 2 walking, 3 stretch.
    QCOMPARE(ids, (QStringList{"water-break", "eye-rest", "walking-break", "stretch-break"}));

    const BreakDefinition& walking = breaks.at(2);
    QCOMPARE(walking.name, QStringLiteral("Walking Break"));
    QCOMPARE(walking.description, QStringLiteral("Take a short walk to keep the blood flowing."));
    QCOMPARE(walking.icon, QStringLiteral("Footprints"));
    QCOMPARE(walking.intervalMinutes, 120);
    QCOMPARE(walking.durationSeconds, 300);
    for (const BreakDefinition& record : breaks) {
        // The expected value is wrapped in an optional so that an unset skip lock fails here too,
        // instead of being mistaken for some number.
        QCOMPARE(record.skipAfterSeconds, std::optional<int>(60));
        QVERIFY(record.enabled && record.soundEnabled);
        QCOMPARE(record.activeDays, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        QCOMPARE(record.startTime, QStringLiteral("00:00"));
        QCOMPARE(record.endTime, QStringLiteral("23:59"));
    }
    QCOMPARE(breaks.at(0).durationSeconds, 120);
    QCOMPARE(breaks.at(1).intervalMinutes, 30);
    QCOMPARE(breaks.at(3).icon, QStringLiteral("Move"));
}

void TestBreakDefinition::newRecordHasRandomUuid()
{
    // The fixed 4 and the [89ab] after it are the version and variant digits of a random UUID. The
    // anchors also refuse upper case and the braces that QUuid::toString() adds unless told
    // otherwise.
    const QRegularExpression uuidV4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const BreakDefinition first = BreakDefinition::newRecord();
    QVERIFY2(uuidV4.match(first.id).hasMatch(), qPrintable(first.id));
    // A second record is made at once, so an id that was constant or computed once and reused
    // would fail.
    QVERIFY(first.id != BreakDefinition::newRecord().id);
    // These are the same values that the faulty-field table expects as fallbacks, so a change to a
    // new record's defaults has to be made in both places.
    QCOMPARE(first.icon, QStringLiteral("Coffee"));
    QCOMPARE(first.durationSeconds, 300);
    QCOMPARE(first.endTime, QStringLiteral("17:00"));
}

void TestBreakDefinition::roundTripKeepsEveryField()
{
    QJsonObject stored = storedRecord();
    stored.insert("colour", "teal"); // written by a newer version
    const auto record = BreakDefinition::fromJson(stored);
    // The result is tested before it is dereferenced, because fromJson can also yield no record,
    // as it does for an entry without an id.
    QVERIFY(record);
    QCOMPARE(record->skipAfterSeconds, std::optional<int>(5));
    QCOMPARE(record->activeDays, (QList<int>{0, 6}));
    // Comparing whole objects means the unknown "colour" key has to be carried through the record
    // and written back, not just the fields the program understands.
    QCOMPARE(record->toJson(), stored);
}

// Each row spoils one field of the stored record and names the value that must be written in its
// place. The row's value has to be one the reader refuses, since the test also demands a warning
// for that field.
void TestBreakDefinition::faultyFieldsTakeNewRecordDefaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("storedValue"); // undefined: the field is missing
    QTest::addColumn<QJsonValue>("expected");    // undefined: absent after the round trip

    // Undefined and null are different cases: undefined stands for a key that is not there, while
    // null is a value really present in the file.
    const QJsonValue missing(QJsonValue::Undefined);
    const QJsonValue null(QJsonValue::Null);
    QTest::newRow("name missing") << "name" << missing << QJsonValue("");
    QTest::newRow("name null") << "name" << null << QJsonValue("");
    QTest::newRow("description as number") << "description" << QJsonValue(4) << QJsonValue("");
    QTest::newRow("icon as flag") << "icon" << QJsonValue(true) << QJsonValue("Coffee");
    QTest::newRow("enabled as text") << "enabled" << QJsonValue("yes") << QJsonValue(true);
    QTest::newRow("enabled missing") << "enabled" << missing << QJsonValue(true);
    // Text holding a number is not converted: "20" gives the default 45, not 20.
    QTest::newRow("interval as text") << "intervalMinutes" << QJsonValue("20") << QJsonValue(45);
    QTest::newRow("interval zero") << "intervalMinutes" << QJsonValue(0) << QJsonValue(45);
    // A fraction is refused as a whole and not cut down to 2, which would have been a valid
    // interval.
    QTest::newRow("interval fractional") << "intervalMinutes" << QJsonValue(2.5) << QJsonValue(45);
    QTest::newRow("duration missing") << "durationSeconds" << missing << QJsonValue(300);
    QTest::newRow("duration null") << "durationSeconds" << null << QJsonValue(300);
    QTest::newRow("duration negative") << "durationSeconds" << QJsonValue(-30) << QJsonValue(300);
    // A skip lock of the wrong type falls back to 60, whereas a missing or null one counts as a
    // valid choice and stays absent (see goodValuesAreTaken_data).
    QTest::newRow("skip lock as text") << "skipAfterSeconds" << QJsonValue("5") << QJsonValue(60);
    // The fallback is true as well, so the written value alone would not show whether 1 had been
    // accepted as a flag. The warning that the test requires tells the two apart.
    QTest::newRow("sound as number") << "soundEnabled" << QJsonValue(1) << QJsonValue(true);
    QTest::newRow("skip lock negative") << "skipAfterSeconds" << QJsonValue(-1) << QJsonValue(60);
    QTest::newRow("days not a list") << "activeDays" << QJsonValue(3) << QJsonValue(QJsonArray{1, 2, 3, 4, 5});
    // Days run from 0 to 6, and one bad entry discards the whole list: [1, 7] becomes the default
    // Monday-to-Friday set 1 to 5, not [1].
    QTest::newRow("day out of range") << "activeDays" << QJsonValue(QJsonArray{1, 7})
                                      << QJsonValue(QJsonArray{1, 2, 3, 4, 5});
    // The expected "09:00" is the default start time, not a padded form of the input. The required
    // warning shows that "9:00" was refused.
    QTest::newRow("time unpadded") << "startTime" << QJsonValue("9:00") << QJsonValue("09:00");
    QTest::newRow("time past midnight") << "endTime" << QJsonValue("24:00") << QJsonValue("17:00");
    QTest::newRow("time missing") << "startTime" << missing << QJsonValue("09:00");
}

void TestBreakDefinition::faultyFieldsTakeNewRecordDefaults()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, storedValue);
    QFETCH(QJsonValue, expected);

    QJsonObject stored = storedRecord();
    if (storedValue.isUndefined())
        stored.remove(field);
    else
        stored.insert(field, storedValue);

    // Must be registered before fromJson runs. It does more than silence the warning: the test
    // fails if this exact text does not arrive, and because the text names a single field, a
    // report listing further fields would not match.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Break \"r1\" lacks valid %1; keeping the earlier "
                                                                 "or default values")
                                                      .arg(field)));
    const auto record = BreakDefinition::fromJson(stored);
    QVERIFY(record);
    const QJsonObject written = record->toJson();
    // For a key that was not written, value() returns undefined, so one comparison covers both a
    // wrong value and a missing one.
    QCOMPARE(written.value(field), expected);

    // Every other field is as stored.
    QJsonObject others = written;
    // The field under test is taken out of both objects, so what remains must match exactly. This
    // catches a fault in one field spilling over into another.
    others.remove(field);
    stored.remove(field);
    QCOMPARE(others, stored);
}

void TestBreakDefinition::goodValuesAreTaken_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("storedValue"); // undefined: the field is missing
    QTest::addColumn<QJsonValue>("expected");    // undefined: absent after the round trip

    const QJsonValue missing(QJsonValue::Undefined);
    // The one field whose absence is itself a valid state: it is neither reported nor filled in,
    // and the key stays out of the written object.
    QTest::newRow("skip lock missing: the global default applies") << "skipAfterSeconds" << missing << missing;
    // Null is read like a missing key, so it is not written back as null.
    QTest::newRow("skip lock null: the global default applies")
        << "skipAfterSeconds" << QJsonValue(QJsonValue::Null) << missing;
    // Zero is a real setting and must not be confused with an absent skip lock.
    QTest::newRow("skip lock zero") << "skipAfterSeconds" << QJsonValue(0) << QJsonValue(0);
    QTest::newRow("blank name") << "name" << QJsonValue("  ") << QJsonValue("  ");
    QTest::newRow("icon outside the eight") << "icon" << QJsonValue("Sparkle") << QJsonValue("Sparkle");
    // 24 hours of 60 minutes make 1440, which must still be accepted.
    QTest::newRow("interval of a day") << "intervalMinutes" << QJsonValue(1440) << QJsonValue(1440);
    QTest::newRow("duration of a second") << "durationSeconds" << QJsonValue(1) << QJsonValue(1);
    QTest::newRow("no active day") << "activeDays" << QJsonValue(QJsonArray()) << QJsonValue(QJsonArray());
    QTest::newRow("last minute") << "endTime" << QJsonValue("23:59") << QJsonValue("23:59");
    // The stored record ends at 12:00, so this start lies after the end. Each time is judged by
    // itself, and their order is no reason to refuse either.
    QTest::newRow("start not before end") << "startTime" << QJsonValue("13:00") << QJsonValue("13:00");
}

void TestBreakDefinition::goodValuesAreTaken()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, storedValue);
    QFETCH(QJsonValue, expected);

    QJsonObject stored = storedRecord();
    if (storedValue.isUndefined())
        stored.remove(field);
    else
        stored.insert(field, storedValue);

    // Set before the record is read, so that a warning of whatever text fails the row. Good values
    // have to pass silently as well as unchanged.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const auto record = BreakDefinition::fromJson(stored);
    QVERIFY(record);
    const QJsonObject written = record->toJson();
    QCOMPARE(written.value(field), expected);
    QJsonObject others = written;
    others.remove(field);
    stored.remove(field);
    QCOMPARE(others, stored);
}

void TestBreakDefinition::entriesThatCannotBeRecordsAreDropped()
{
    // Of the five entries, the number 42, the object without an id and the one whose id is a
    // number cannot become records. The last has only an id, which is enough.
    const QJsonArray stored{storedRecord(), 42, parse(R"({"name": "no id"})"), parse(R"({"id": 7, "name": "x"})"),
                            parse(R"({"id": "minimal"})")};
    // One registered message absorbs one warning, so it is registered three times, once for each
    // dropped entry.
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Dropped a stored break"));
    // All the fields missing from a record are reported in one warning. The pattern is tied to the
    // start only, so the rest of the list may follow.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Break \"minimal\" lacks valid name, description"));

    const BreakList breaks = breaksFromJson(stored);
    // Five entries less three dropped leaves two, in their stored order.
    QCOMPARE(breaks.size(), 2);
    QCOMPARE(breaks.at(0).id, QStringLiteral("r1"));
    QCOMPARE(breaks.at(1).id, QStringLiteral("minimal"));
    // A record with nothing but an id reads as a new record; an absent skip lock stays absent.
    BreakDefinition expected;
    expected.id = QStringLiteral("minimal");
    // Without this the comparison would expect a new record's 60 second lock.
    expected.skipAfterSeconds.reset();
    QCOMPARE(breaks.at(1), expected);
}

QTEST_GUILESS_MAIN(TestBreakDefinition)
#include "tst_breakdefinition.moc"
