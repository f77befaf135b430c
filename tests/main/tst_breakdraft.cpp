// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/BreakDraft.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The break editor's record while it is edited: what goes back, and what submission refuses.
class TestBreakDraft : public QObject
{
    Q_OBJECT

private slots:
    void editedRecordKeepsWhatIsNotEdited();
    void newRecordHasTheDefaultsAndAFreshId();
    void faultsFollowTheEditedFields_data();
    void faultsFollowTheEditedFields();
    void settlingWritesEachReadableTimeOut_data();
    void settlingWritesEachReadableTimeOut();
    void followsWithoutPauseTracksIntervalAndDuration();
};

namespace {

// A record that differs from a new one on purpose. It has no skipAfterSeconds and carries
// "colour", a key without a setter in these tests, so that both a missing and a foreign key can be
// followed through the draft.
QJsonObject stored()
{
    return QJsonDocument::fromJson(R"({"id": "r1", "name": "Neck", "description": "Roll it", "icon": "Heart",
        "enabled": false, "intervalMinutes": 20, "durationSeconds": 30, "soundEnabled": false,
        "activeDays": [0, 6], "startTime": "08:30", "endTime": "12:00", "colour": "teal"})")
        .object();
}

} // namespace

void TestBreakDraft::editedRecordKeepsWhatIsNotEdited()
{
    BreakDraft draft;
    QSignalSpy changed(&draft, &BreakDraft::changed);
    draft.startFrom(stored());
    // Nothing is filled in or dropped on the way through: "colour" is still there and
    // skipAfterSeconds is still absent.
    QCOMPARE(draft.record(), stored());
    // A missing skip lock reads as an invalid QVariant, not as the 60 that a new record starts
    // with.
    QCOMPARE(draft.skipAfterSeconds(), QVariant());

    draft.setName(QStringLiteral(" Neck roll "));
    // No days at all is a value of its own. It must come back as an empty array, not as a missing
    // key or the old [0, 6].
    draft.setActiveDays({});
    draft.setSkipAfterSeconds(15);
    QJsonObject expected = stored();
    expected.insert(QStringLiteral("name"), QStringLiteral(" Neck roll "));
    expected.insert(QStringLiteral("activeDays"), QJsonArray());
    expected.insert(QStringLiteral("skipAfterSeconds"), 15);
    QCOMPARE(draft.record(), expected);
    // One signal from startFrom() and one from each of the three setters.
    QCOMPARE(changed.size(), 4);

    // Setting what it holds already changes nothing.
    draft.setIcon(QStringLiteral("Heart"));
    QCOMPARE(changed.size(), 4);
}

void TestBreakDraft::newRecordHasTheDefaultsAndAFreshId()
{
    BreakDraft first;
    first.startNew();
    BreakDraft second;
    second.startNew();
    // The form of a random UUID in lower case without braces: the third group starts with 4, the
    // fourth with 8, 9, a or b.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                .match(first.id())
                .hasMatch());
    QVERIFY(first.id() != second.id());
    // The expected defaults are taken from BreakDefinition itself, so this test follows a change
    // made there. Only the id has to be copied over, as it differs from draft to draft.
    QJsonObject expected = BreakDefinition().toJson();
    expected.insert(QStringLiteral("id"), first.id());
    QCOMPARE(first.record(), expected);
    QCOMPARE(first.skipAfterSeconds(), QVariant(60));
}

// The field column holds a property name of the draft. A row changes that one property of stored()
// and lists all the faults that should result.
void TestBreakDraft::faultsFollowTheEditedFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QJsonObject>("faults");

    QTest::newRow("as stored") << "name" << QVariant(QStringLiteral("Neck")) << QJsonObject();
    QTest::newRow("blank name") << "name" << QVariant(QStringLiteral("  "))
                                << QJsonObject{{"name", "Name is required"}};
    QTest::newRow("interval zero") << "intervalMinutes" << QVariant(0)
                                   << QJsonObject{{"interval", "Must be greater than 0"}};
    QTest::newRow("duration negative") << "durationSeconds" << QVariant(-5)
                                       << QJsonObject{{"duration", "Must be greater than 0"}};
    // The stored start is 08:30 too, so equal times are already refused.
    QTest::newRow("end not after start") << "endTime" << QVariant(QStringLiteral("08:30"))
                                         << QJsonObject{{"time", "Start time must be before end time"}};
    QTest::newRow("skip lock negative") << "skipAfterSeconds" << QVariant(-1) << QJsonObject{{"skipLock", ""}};
    // "7" is read as 07:00, which lies before the stored end of 12:00, so the short form is no
    // fault.
    QTest::newRow("start time typed short") << "startTime" << QVariant(QStringLiteral("7")) << QJsonObject();
    // The space makes the text unreadable as a time. The fault is filed under the field itself,
    // not under "time", which stands for the order of the two.
    QTest::newRow("start time that is no time")
        << "startTime" << QVariant(QStringLiteral("7 :30")) << QJsonObject{{"startTime", "Enter a time as HH:MM"}};
}

void TestBreakDraft::faultsFollowTheEditedFields()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QJsonObject, faults);

    BreakDraft draft;
    draft.startFrom(stored());
    // setProperty() returns true only for a declared property, so a misspelt field name in a row
    // fails here instead of passing unnoticed.
    QVERIFY(draft.setProperty(qPrintable(field), value));
    QCOMPARE(draft.faults(), faults);
}

void TestBreakDraft::settlingWritesEachReadableTimeOut_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("settledStart");
    QTest::addColumn<QString>("settledEnd");
    QTest::newRow("both readable") << "7"
                                   << "1730"
                                   << "07:00"
                                   << "17:30";
    QTest::newRow("already written out") << "08:30"
                                         << "12:00"
                                         << "08:30"
                                         << "12:00";
    // The two times are settled independently: an end that cannot be read does not keep 7:30 from
    // becoming 07:30.
    QTest::newRow("one unreadable, kept as typed") << "7:30"
                                                   << "25:99"
                                                   << "07:30"
                                                   << "25:99";
}

void TestBreakDraft::settlingWritesEachReadableTimeOut()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, settledStart);
    QFETCH(QString, settledEnd);
    BreakDraft draft;
    draft.startFrom(stored());
    draft.setStartTime(start);
    draft.setEndTime(end);
    // The setter keeps the text as typed, so nothing is rewritten while the user is still typing.
    // Only settleTimes() writes it out.
    QCOMPARE(draft.startTime(), start);

    draft.settleTimes();
    QCOMPARE(draft.startTime(), settledStart);
    QCOMPARE(draft.endTime(), settledEnd);
    QCOMPARE(draft.record().value(QLatin1String("startTime")).toString(), settledStart);
}

void TestBreakDraft::followsWithoutPauseTracksIntervalAndDuration()
{
    BreakDraft draft;
    draft.startFrom(stored());
    QVERIFY(!draft.followsWithoutPause());
    QSignalSpy changed(&draft, &BreakDraft::changed);

    // 20 * 60 is 1200 seconds, exactly the stored interval of 20 minutes, so equality is already
    // enough. At 21 minutes the interval is 1260 seconds and a pause remains.
    draft.setDurationSeconds(20 * 60);
    QVERIFY(draft.followsWithoutPause());
    draft.setIntervalMinutes(21);
    QVERIFY(!draft.followsWithoutPause());
    // The spy was set up after startFrom(), so it counts just the two setters.
    QCOMPARE(changed.size(), 2);
}

QTEST_MAIN(TestBreakDraft)
#include "tst_breakdraft.moc"
