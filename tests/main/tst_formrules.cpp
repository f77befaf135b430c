// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FormRules.h"

#include <QJsonArray>
#include <QTest>

// How the break editor and the quick-break form read their number and time fields and what they refuse.
class TestFormRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls a slot named with the suffix _data first, then runs the slot without the
    // suffix once for each row it added. The two names must stay in step, or the test finds no
    // data for its QFETCH lines.
    void numberField_data();
    void numberField();
    void timeOfDay_data();
    void timeOfDay();
    void breaksFollowWithoutPause_data();
    void breaksFollowWithoutPause();
    void editorChecks_data();
    void editorChecks();
    void quickBreakChecks_data();
    void quickBreakChecks();
};

namespace {

// A record the editor accepts; each row changes what it tests.
QJsonObject validRecord()
{
    // Every row of editorChecks starts from this record and expects only the faults its own change
    // brings, so the record itself has to pass every check. The row "valid" holds it to that.
    return {{"id", "5f0c5f63-5ab1-4bd4-9c5e-0d4e3e1d2a10"},
            {"name", "Hydration Time"},
            {"description", ""},
            {"icon", "Coffee"},
            {"enabled", true},
            {"intervalMinutes", 45},
            {"durationSeconds", 300},
            {"skipAfterSeconds", 60},
            {"soundEnabled", true},
            {"activeDays", QJsonArray{1, 2, 3, 4, 5}},
            {"startTime", "09:00"},
            {"endTime", "17:00"}};
}

// The record is taken by value, so the changes land in a copy and rows can't affect one another.
QJsonObject with(QJsonObject record, const QJsonObject& changes)
{
    // Inserting under a key that exists replaces its value, and a key that doesn't exist is added.
    // A misspelt key would therefore leave the original value in place and test nothing. Keys
    // can't be taken out this way.
    for (auto change = changes.begin(); change != changes.end(); ++change)
        record.insert(change.key(), change.value());
    return record;
}

// Unlike the editor's record, this one has no interval, times or days, so quickBreakFaults must
// find no fault in their absence.
QJsonObject validQuickBreak()
{
    return {{"name", "Quick Break"},
            {"description", ""},
            {"icon", "Coffee"},
            {"durationSeconds", 300},
            {"skipAfterSeconds", 60}};
}

} // namespace

void TestFormRules::numberField_data()
{
    // Columns come before the rows, and their names and types must match the QFETCH lines of the
    // test, which look them up by name.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "45" << 45;
    // Cut, not rounded: 12.7 gives 12, where rounding would give 13.
    QTest::newRow("a fraction is cut off") << "12.7" << 12;
    QTest::newRow("anything after the digits is ignored") << "30min" << 30;
    QTest::newRow("a minus sign") << "-5" << -5;
    QTest::newRow("a plus sign") << "+7" << 7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("empty reads 0") << "" << 0;
    QTest::newRow("a sign alone reads 0") << "-" << 0;
    // The number has to stand at the start. The 12 further on is not picked up.
    QTest::newRow("no leading number reads 0") << "abc12" << 0;
    // 99999999999 doesn't fit an int, whose largest value is 2147483647. The result must stay at
    // that limit rather than wrap round or fall back to 0.
    QTest::newRow("held at the largest int") << "99999999999" << 2147483647;
    // The smallest int is written as a subtraction because 2147483648 alone is too large for an
    // int literal.
    QTest::newRow("held at the smallest int") << "-99999999999" << int(-2147483647 - 1);
}

void TestFormRules::numberField()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(formNumber(text), value);
}

void TestFormRules::timeOfDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time"); // empty: no time of day
    QTest::newRow("HH:MM") << "07:30"
                           << "07:30";
    QTest::newRow("one-digit hour with a colon") << "7:30"
                                                 << "07:30";
    QTest::newRow("four digits") << "0730"
                                 << "07:30";
    // With three digits the first is the hour and the last two are the minutes, so 730 splits into
    // 7 and 30. Four digits split in the middle.
    QTest::newRow("three digits") << "730"
                                  << "07:30";
    // One or two digits alone are a whole hour, never minutes.
    QTest::newRow("one-digit hour alone") << "7"
                                          << "07:00";
    QTest::newRow("two-digit hour alone") << "19"
                                          << "19:00";
    QTest::newRow("midnight") << "0"
                              << "00:00";
    QTest::newRow("last minute of the day") << "2359"
                                            << "23:59";
    QTest::newRow("blanks around") << " 9:05 "
                                   << "09:05";
    // Hours end at 23. 24 is refused, not taken as midnight.
    QTest::newRow("hour 24") << "24"
                             << "";
    QTest::newRow("hour out of range") << "25:00"
                                       << "";
    // Splits into 09 and 60, and minutes end at 59.
    QTest::newRow("minutes out of range") << "0960"
                                          << "";
    QTest::newRow("both out of range") << "25:99"
                                       << "";
    // Minutes need both digits: 10:3 could mean 10:03 or 10:30.
    QTest::newRow("one minute digit") << "10:3"
                                      << "";
    QTest::newRow("colon without minutes") << "7:"
                                           << "";
    QTest::newRow("three-digit hour") << "123:00"
                                      << "";
    QTest::newRow("five digits") << "12345"
                                 << "";
    // Blanks are dropped at the ends only, as in " 9:05 " above. One inside the text makes it no
    // time.
    QTest::newRow("a mask's blanks") << "7 :30"
                                     << "";
    QTest::newRow("a mask's placeholder") << "10:3_"
                                          << "";
    QTest::newRow("a sign") << "-7"
                            << "";
    QTest::newRow("words") << "noon"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
    // U+0667 is the Arabic-Indic digit seven. QChar::isDigit accepts it, so the rule has to test
    // for 0 to 9 itself.
    QTest::newRow("digits of another script") << QStringLiteral("\u0667") << "";
}

void TestFormRules::timeOfDay()
{
    QFETCH(QString, text);
    QFETCH(QString, time);
    // The leading :: reaches the function under test, which the test method of the same name
    // hides. A missing result becomes an empty string, which is how the rows write "no time of
    // day".
    QCOMPARE(::timeOfDay(text).value_or(QString()), time);
}

void TestFormRules::breaksFollowWithoutPause_data()
{
    QTest::addColumn<int>("intervalMinutes");
    QTest::addColumn<int>("durationSeconds");
    QTest::addColumn<bool>("withoutPause");
    // The interval is in minutes and the duration in seconds, so 45 minutes are 2700 seconds, well
    // above 300.
    QTest::newRow("a pause between") << 45 << 300 << false;
    QTest::newRow("a second short of the interval") << 2 << 119 << false;
    // Two minutes are 120 seconds, so equality already counts as no pause, while the 119 seconds
    // above still leave one.
    QTest::newRow("as long as the interval") << 2 << 120 << true;
    QTest::newRow("longer than the interval") << 1 << 3600 << true;
    // By the numbers alone 300 seconds are more than 0 minutes. The answer is still false, because
    // an interval of 0 is already a fault in editorChecks.
    QTest::newRow("no interval: refused instead") << 0 << 300 << false;
    QTest::newRow("no duration: refused instead") << 1 << 0 << false;
    // 2147483647 minutes times 60 overflows an int. Wrapped to 32 bits the product would be -60
    // and the answer true, so the seconds have to be worked out in a wider type.
    QTest::newRow("the largest interval") << 2147483647 << 2147483647 << false;
}

void TestFormRules::breaksFollowWithoutPause()
{
    QFETCH(int, intervalMinutes);
    QFETCH(int, durationSeconds);
    QFETCH(bool, withoutPause);
    QCOMPARE(::breaksFollowWithoutPause(intervalMinutes, durationSeconds), withoutPause);
}

void TestFormRules::editorChecks_data()
{
    QTest::addColumn<QJsonObject>("record");
    // The faults are keyed by form field, such as "interval", not by the record's key
    // "intervalMinutes". An empty object means the record is accepted.
    QTest::addColumn<QJsonObject>("faults");
    const QString required = QStringLiteral("Name is required");
    const QString positive = QStringLiteral("Must be greater than 0");
    const QString times = QStringLiteral("Start time must be before end time");
    const QString notATime = QStringLiteral("Enter a time as HH:MM");

    QTest::newRow("valid") << validRecord() << QJsonObject();
    QTest::newRow("empty name") << with(validRecord(), {{"name", ""}}) << QJsonObject{{"name", required}};
    // Blanks and tabs don't make a name, so the check has to look at the trimmed text.
    QTest::newRow("blank name") << with(validRecord(), {{"name", "  \t "}}) << QJsonObject{{"name", required}};
    QTest::newRow("name with blanks around it") << with(validRecord(), {{"name", "  Tea  "}}) << QJsonObject();
    QTest::newRow("interval 0") << with(validRecord(), {{"intervalMinutes", 0}}) << QJsonObject{{"interval", positive}};
    QTest::newRow("interval below 0") << with(validRecord(), {{"intervalMinutes", -3}})
                                      << QJsonObject{{"interval", positive}};
    QTest::newRow("duration 0") << with(validRecord(), {{"durationSeconds", 0}}) << QJsonObject{{"duration", positive}};
    // The start must be strictly earlier, so a span of no length is refused with the same message
    // as a reversed one.
    QTest::newRow("equal times") << with(validRecord(), {{"startTime", "09:00"}, {"endTime", "09:00"}})
                                 << QJsonObject{{"time", times}};
    QTest::newRow("reversed times") << with(validRecord(), {{"startTime", "09:00"}, {"endTime", "08:59"}})
                                    << QJsonObject{{"time", times}};
    // These read as 07:00 and 17:30. Compared as raw text "7" would sort after "1730" and the
    // order would look reversed.
    QTest::newRow("times as people type them")
        << with(validRecord(), {{"startTime", "7"}, {"endTime", "1730"}}) << QJsonObject();
    // The field gets its own fault and there is no "time" fault beside it, since a start that
    // can't be read has no order to the end.
    QTest::newRow("start time that is no time")
        << with(validRecord(), {{"startTime", "25:99"}}) << QJsonObject{{"startTime", notATime}};
    QTest::newRow("end time that is no time")
        << with(validRecord(), {{"endTime", ""}}) << QJsonObject{{"endTime", notATime}};
    // 18:00 would be later than 10:03 or 10:30 alike, yet only the unreadable end is reported.
    QTest::newRow("order not judged while a time is no time")
        << with(validRecord(), {{"startTime", "18:00"}, {"endTime", "10:3"}}) << QJsonObject{{"endTime", notATime}};
    // Read as 09:00 and 08:30 the times are reversed, although as plain numbers 9 is less than
    // 830.
    QTest::newRow("order judged on the times read")
        << with(validRecord(), {{"startTime", "9"}, {"endTime", "0830"}}) << QJsonObject{{"time", times}};
    // The key alone marks the field, so the empty text must not be dropped as if there were no
    // fault. The quick-break form gives a message for the same value.
    QTest::newRow("skip lock below 0 is marked without a message")
        << with(validRecord(), {{"skipAfterSeconds", -1}}) << QJsonObject{{"skipLock", ""}};
    QTest::newRow("skip lock 0") << with(validRecord(), {{"skipAfterSeconds", 0}}) << QJsonObject();
    // with() can set keys but not remove them, so this row builds its record by hand.
    QJsonObject withoutSkipLock = validRecord();
    withoutSkipLock.remove("skipAfterSeconds");
    QTest::newRow("no skip lock: the default applies") << withoutSkipLock << QJsonObject();
    // An empty list of days is a valid choice, not a missing field.
    QTest::newRow("all days off") << with(validRecord(), {{"activeDays", QJsonArray()}}) << QJsonObject();
    // The checks don't stop at the first fault. Both times can be read here, so their order is
    // judged and five faults come back together.
    QTest::newRow("every check at once") << with(validRecord(), {{"name", " "},
                                                                 {"intervalMinutes", 0},
                                                                 {"durationSeconds", -1},
                                                                 {"startTime", "18:00"},
                                                                 {"endTime", "17:00"},
                                                                 {"skipAfterSeconds", -10}})
                                         << QJsonObject{{"name", required},
                                                        {"interval", positive},
                                                        {"duration", positive},
                                                        {"time", times},
                                                        {"skipLock", ""}};
}

void TestFormRules::editorChecks()
{
    QFETCH(QJsonObject, record);
    QFETCH(QJsonObject, faults);
    // The whole objects are compared, so a fault too many fails a row just as a missing one or a
    // changed message does.
    QCOMPARE(breakEditorFaults(record), faults);
}

void TestFormRules::quickBreakChecks_data()
{
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<QJsonObject>("faults");
    QTest::newRow("defaults") << validQuickBreak() << QJsonObject();
    // 0 is allowed for the skip lock but not for the duration, hence the two different messages
    // below.
    QTest::newRow("skip lock 0") << with(validQuickBreak(), {{"skipAfterSeconds", 0}}) << QJsonObject();
    QTest::newRow("blank name") << with(validQuickBreak(), {{"name", "   "}})
                                << QJsonObject{{"name", "Name is required"}};
    QTest::newRow("duration 0") << with(validQuickBreak(), {{"durationSeconds", 0}})
                                << QJsonObject{{"duration", "Must be greater than 0"}};
    QTest::newRow("skip lock below 0") << with(validQuickBreak(), {{"skipAfterSeconds", -1}})
                                       << QJsonObject{{"skipLock", "Must be 0 or greater"}};
    // As in the editor, each fault is reported, not just the first.
    QTest::newRow("all three") << with(validQuickBreak(),
                                       {{"name", ""}, {"durationSeconds", -5}, {"skipAfterSeconds", -1}})
                               << QJsonObject{{"name", "Name is required"},
                                              {"duration", "Must be greater than 0"},
                                              {"skipLock", "Must be 0 or greater"}};
}

void TestFormRules::quickBreakChecks()
{
    QFETCH(QJsonObject, fields);
    QFETCH(QJsonObject, faults);
    QCOMPARE(quickBreakFaults(fields), faults);
}

// These rules need no window, so the test runs on a QCoreApplication without a display. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFormRules)
#include "tst_formrules.moc"
