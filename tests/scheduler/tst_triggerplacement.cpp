// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/TriggerPlacement.h"
#include "scheduler/ZoneOffsets.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <limits>

using TriggerPlacement::chooseNextBreak;
using TriggerPlacement::clearForQuickBreak;
using TriggerPlacement::startNewSchedules;

namespace {

constexpr qint64 minute = 60'000;
// Used as the upper limit that computed trigger times must stop at.
constexpr qint64 endOfTime = std::numeric_limits<qint64>::max();

// The Z in the strings fixes them to UTC, so the time zone of the machine does not change the
// result.
qint64 utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// 2026-03-04, a Wednesday.
const qint64 wednesday = utc("2026-03-04T10:00:00Z");

// Active on all days from 00:00 to 23:59, so in these rows it is the working hours, not the
// schedule's own, that limit a placement.
BreakDefinition schedule(const char* id, int intervalMinutes, bool enabled = true)
{
    BreakDefinition b;
    b.id = QString::fromLatin1(id);
    b.name = QString::fromLatin1(id).toUpper();
    b.intervalMinutes = intervalMinutes;
    b.enabled = enabled;
    b.activeDays = {0, 1, 2, 3, 4, 5, 6};
    b.startTime = QStringLiteral("00:00");
    b.endTime = QStringLiteral("23:59");
    return b;
}

// The zone named here is the same UTC that the test passes as ZoneOffsets; keep the two alike.
WorkingHours hoursOf(const QList<int>& days, const char* start, const char* end)
{
    WorkingHours hours;
    hours.activeDays = days;
    hours.startTime = QString::fromLatin1(start);
    hours.endTime = QString::fromLatin1(end);
    hours.timezone = QStringLiteral("UTC");
    return hours;
}

const QList<int> everyDay{0, 1, 2, 3, 4, 5, 6};
// Monday to Friday: the row that steps from Friday to Monday shows that 0 and 6 are the weekend.
const QList<int> weekdays{1, 2, 3, 4, 5};

} // namespace

// Needed for the columns that carry these types, and placed at global scope because the macro
// specializes a Qt template.
Q_DECLARE_METATYPE(TriggerTimes)
Q_DECLARE_METATYPE(std::optional<TriggerTimes>)
Q_DECLARE_METATYPE(BreakList)

class TestTriggerPlacement : public QObject
{
    Q_OBJECT

private slots:
    void startNewSchedulesOnly_data();
    void startNewSchedulesOnly();
    void chooseNextBreakInsideTheHours_data();
    void chooseNextBreakInsideTheHours();
    void quickBreakPushesOverlappingSchedules_data();
    void quickBreakPushesOverlappingSchedules();
    void timeAwayTakesTheBreaksItIsLongEnoughFor_data();
    void timeAwayTakesTheBreaksItIsLongEnoughFor();
};

// Covers when a schedule gets a first or a fresh time, and when its stored one is left alone. The
// two break lists are the one now in force and the one before an edit; the rows compare their
// intervals.
void TestTriggerPlacement::startNewSchedulesOnly_data()
{
    // A column and not a constant, because the last row runs ten minutes before the end of time.
    QTest::addColumn<qint64>("now");
    QTest::addColumn<BreakList>("breaks");
    QTest::addColumn<BreakList>("previous"); // empty: no previous list, as at start
    QTest::addColumn<TriggerTimes>("times");
    QTest::addColumn<std::optional<TriggerTimes>>("expected"); // nothing: no time set

    const qint64 now = wednesday;
    const TriggerTimes stored{{"a", now + 5 * minute}, {"b", now + 50 * minute}};
    // Differs from schedule("a", 30) in name, days and start time, but not in its interval, so its
    // stored time must survive.
    BreakDefinition renamed = schedule("a", 30);
    renamed.name = QStringLiteral("Renamed");
    renamed.activeDays = {1, 2};
    renamed.startTime = QStringLiteral("10:00");

    QTest::newRow("first start: every enabled schedule one interval from now")
        << now
        << BreakList{schedule("water-break", 45), schedule("eye-rest", 30), schedule("off", 5, false),
                     schedule("walking-break", 120), schedule("stretch-break", 90)}
        << BreakList{} << TriggerTimes{}
        << std::optional(TriggerTimes{{"water-break", now + 45 * minute},
                                      {"eye-rest", now + 30 * minute},
                                      {"walking-break", now + 120 * minute},
                                      {"stretch-break", now + 90 * minute}});
    QTest::newRow("equal intervals get equal times")
        << now << BreakList{schedule("first", 20), schedule("second", 20)} << BreakList{} << TriggerTimes{}
        << std::optional(TriggerTimes{{"first", now + 20 * minute}, {"second", now + 20 * minute}});
    // Without a previous list there is nothing to compare intervals with, so the times stand as
    // they were stored.
    QTest::newRow("stored times are kept") << now << BreakList{schedule("a", 30), schedule("b", 60)} << BreakList{}
                                           << stored << std::optional<TriggerTimes>();
    // "gone" keeps its 7 although no schedule has that id: the call fills in times but does not
    // remove foreign ones.
    QTest::newRow("a stored 0 counts as none")
        << now << BreakList{schedule("a", 30)} << BreakList{} << TriggerTimes{{"a", 0}, {"gone", 7}}
        << std::optional(TriggerTimes{{"a", now + 30 * minute}, {"gone", 7}});
    QTest::newRow("name, days and hours edited: time kept")
        << now << BreakList{renamed, schedule("b", 60)} << BreakList{schedule("a", 30), schedule("b", 60)} << stored
        << std::optional<TriggerTimes>();
    // Only "a" changed, from 30 to 20 minutes. It loses its stored now + 5 minutes for now + 20,
    // while "b" keeps its time.
    QTest::newRow("interval edited: restarted from now")
        << now << BreakList{schedule("a", 20), schedule("b", 60)} << BreakList{schedule("a", 30), schedule("b", 60)}
        << stored << std::optional(TriggerTimes{{"a", now + 20 * minute}, {"b", now + 50 * minute}});
    // "b" goes from 60 to 90 minutes while it is off, and its stored time at now + 50 minutes is
    // left as it is.
    QTest::newRow("interval edited while disabled: not compared")
        << now << BreakList{schedule("a", 30), schedule("b", 90, false)}
        << BreakList{schedule("a", 30), schedule("b", 60, false)} << stored << std::optional<TriggerTimes>();
    // Continues the row above: both lists now say 90 minutes, so switching "b" on alone does not
    // restart it.
    QTest::newRow("enabled again after that: its old time kept")
        << now << BreakList{schedule("a", 30), schedule("b", 90)}
        << BreakList{schedule("a", 30), schedule("b", 90, false)} << stored << std::optional<TriggerTimes>();
    // "b" also has a new interval here, but being disabled it must not gain a time.
    QTest::newRow("a disabled schedule gets no time")
        << now << BreakList{schedule("a", 30), schedule("b", 90, false)}
        << BreakList{schedule("a", 30), schedule("b", 60)} << TriggerTimes{{"a", now + 5 * minute}}
        << std::optional<TriggerTimes>();
    QTest::newRow("a schedule added gets its first time")
        << now << BreakList{schedule("a", 30), schedule("b", 60), schedule("c", 10)}
        << BreakList{schedule("a", 30), schedule("b", 60)} << stored
        << std::optional(TriggerTimes{{"a", now + 5 * minute}, {"b", now + 50 * minute}, {"c", now + 10 * minute}});
    // 30 minutes from here would pass the maximum by 20, so "a" stops at it. "b" needs only 5 of
    // the 10 minutes left and is placed normally.
    QTest::newRow("held at the end of time, never wrapped")
        << endOfTime - 10 * minute << BreakList{schedule("a", 30), schedule("b", 5)} << BreakList{} << TriggerTimes{}
        << std::optional(TriggerTimes{{"a", endOfTime}, {"b", endOfTime - 5 * minute}});
}

void TestTriggerPlacement::startNewSchedulesOnly()
{
    QFETCH(qint64, now);
    QFETCH(BreakList, breaks);
    QFETCH(BreakList, previous);
    QFETCH(TriggerTimes, times);
    QFETCH(std::optional<TriggerTimes>, expected);

    // An empty list in the row becomes a null pointer, which stands for having no previous list at
    // all.
    QCOMPARE(startNewSchedules(times, now, breaks, previous.isEmpty() ? nullptr : &previous), expected);
}

// Covers which schedule comes next and how stored times are corrected on the way: overdue ones are
// set anew, and those outside the working hours step on by their interval. The moved column holds
// the full set of times after such a correction.
void TestTriggerPlacement::chooseNextBreakInsideTheHours_data()
{
    QTest::addColumn<qint64>("now");
    QTest::addColumn<WorkingHours>("hours");
    QTest::addColumn<BreakList>("breaks");
    QTest::addColumn<TriggerTimes>("times");
    QTest::addColumn<QString>("next"); // empty: none can be placed
    QTest::addColumn<qint64>("at");
    QTest::addColumn<std::optional<TriggerTimes>>("moved"); // nothing: no time moved

    const WorkingHours office = hoursOf(weekdays, "09:00", "18:00");
    const WorkingHours allDay = hoursOf(everyDay, "00:00", "23:59");
    const BreakList only45{schedule("only", 45)};
    const qint64 now = wednesday;

    QTest::newRow("future time inside the hours stays")
        << now << office << only45 << TriggerTimes{{"only", now + 5 * minute}} << "only" << now + 5 * minute
        << std::optional<TriggerTimes>();
    // Less than 900 s late still gets its break soon, at now + 1 minute. This row and the next
    // stand one millisecond apart on the two sides of that limit.
    QTest::newRow("overdue by 899.999 s: re-armed a minute on")
        << now << office << only45 << TriggerTimes{{"only", now - 899'999}} << "only" << now + minute
        << std::optional(TriggerTimes{{"only", now + minute}});
    QTest::newRow("overdue by exactly 900 s: a full interval on")
        << now << office << only45 << TriggerTimes{{"only", now - 900'000}} << "only" << now + 45 * minute
        << std::optional(TriggerTimes{{"only", now + 45 * minute}});
    // A time equal to now already counts as overdue, by 0 s, and so takes the short delay.
    QTest::newRow("due right now: re-armed a minute on")
        << now << office << only45 << TriggerTimes{{"only", now}} << "only" << now + minute
        << std::optional(TriggerTimes{{"only", now + minute}});
    // 17:31 plus 44 minutes is 18:15, after closing. Steps of 45 minutes lead to Monday 08:30,
    // still too early, and then to 09:15; the phase of the interval is kept instead of jumping to
    // 09:00.
    QTest::newRow("Friday 18:15 steps on to Monday 09:15")
        << utc("2026-03-06T17:31:00Z") << office << only45
        << TriggerTimes{{"only", utc("2026-03-06T17:31:00Z") + 44 * minute}} << "only" << utc("2026-03-09T09:15:00Z")
        << std::optional(TriggerTimes{{"only", utc("2026-03-09T09:15:00Z")}});
    // The time is 20:00, and steps of 1440 minutes land on 20:00 each day, so no step falls
    // between 09:00 and 18:00.
    QTest::newRow("a daily interval outside the hours is left out, its time unchanged")
        << now << office << BreakList{schedule("only", 1440)} << TriggerTimes{{"only", now + 600 * minute}} << ""
        << qint64(0) << std::optional<TriggerTimes>();
    // Seven steps of 30 minutes lead from 10:30 to 14:00. The start of the hours is inclusive, or
    // the result would be 14:30.
    QTest::newRow("from 14:00 on: 10:30 steps on to 14:00")
        << now << hoursOf(everyDay, "14:00", "18:00") << BreakList{schedule("a", 30)}
        << TriggerTimes{{"a", utc("2026-03-04T10:30:00Z")}} << "a" << utc("2026-03-04T14:00:00Z")
        << std::optional(TriggerTimes{{"a", utc("2026-03-04T14:00:00Z")}});
    // An end before the start is not read as running past midnight, so no time fits and the stored
    // one stays.
    QTest::newRow("overnight hours hold no minute: no next break")
        << now << hoursOf(everyDay, "22:00", "06:00") << BreakList{schedule("a", 30)}
        << TriggerTimes{{"a", now + 30 * minute}} << "" << qint64(0) << std::optional<TriggerTimes>();
    QTest::newRow("equal times: the first in the list")
        << now << allDay << BreakList{schedule("first", 20), schedule("second", 20)}
        << TriggerTimes{{"first", now + 20 * minute}, {"second", now + 20 * minute}} << "first" << now + 20 * minute
        << std::optional<TriggerTimes>();
    QTest::newRow("the earliest wins, wherever in the list")
        << now << allDay << BreakList{schedule("water-break", 45), schedule("eye-rest", 30)}
        << TriggerTimes{{"water-break", now + 45 * minute}, {"eye-rest", now + 30 * minute}} << "eye-rest"
        << now + 30 * minute << std::optional<TriggerTimes>();
    // "off" is a minute overdue and would be both re-armed and earliest if the disabled flag were
    // not looked at.
    QTest::newRow("disabled schedules are not chosen, nor moved")
        << now << allDay << BreakList{schedule("off", 5, false), schedule("on", 30)}
        << TriggerTimes{{"off", now - minute}, {"on", now + 30 * minute}} << "on" << now + 30 * minute
        << std::optional<TriggerTimes>();
    QTest::newRow("held at the end of time, never wrapped")
        << endOfTime - 10 * minute << allDay << BreakList{schedule("a", 30), schedule("b", 5)}
        << TriggerTimes{{"a", endOfTime}, {"b", endOfTime - 5 * minute}} << "b" << endOfTime - 5 * minute
        << std::optional<TriggerTimes>();
}

// Places the breaks once and checks the corrected times first, since they are expected even when
// no schedule can be chosen.
void TestTriggerPlacement::chooseNextBreakInsideTheHours()
{
    QFETCH(qint64, now);
    QFETCH(WorkingHours, hours);
    QFETCH(BreakList, breaks);
    QFETCH(TriggerTimes, times);
    QFETCH(QString, next);
    QFETCH(qint64, at);
    QFETCH(std::optional<TriggerTimes>, moved);

    const ZoneOffsets zone("UTC");
    const TriggerPlacement::NextBreakChoice choice = chooseNextBreak(times, now, hours, zone, breaks);
    QCOMPARE(choice.movedTimes, moved);
    // With no next break, the schedule, its time and the remaining seconds must all be unset
    // together.
    if (next.isEmpty()) {
        QVERIFY(!choice.next);
        QVERIFY(!choice.at);
        QVERIFY(!choice.remainingSeconds);
        return;
    }
    QCOMPARE(choice.next->id, next);
    // Compared as dates and not as numbers, so that a failure prints readable times.
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(*choice.at, QTimeZone::utc()),
             QDateTime::fromMSecsSinceEpoch(at, QTimeZone::utc()));
    // Seconds as a double, measured from the row's now: 5 minutes ahead gives 300.0.
    QCOMPARE(choice.remainingSeconds, std::optional<double>(double(at - now) / 1000.0));
}

void TestTriggerPlacement::quickBreakPushesOverlappingSchedules_data()
{
    QTest::addColumn<BreakList>("breaks");
    QTest::addColumn<TriggerTimes>("times");
    QTest::addColumn<TriggerTimes>("expected");
    QTest::addColumn<QStringList>("moved");

    // A quick break of 300 s from now.
    const qint64 now = wednesday;
    // Must equal the end that the test method passes in, wednesday + 300'000; the expected times
    // are counted from it.
    const qint64 end = now + 300'000;
    // 100 s lies within the 300 s, so "near" goes to the end plus 30 minutes, counted from the end
    // and not from its old time.
    QTest::newRow("due in 100 s moves to the end plus its interval; due in 1900 s stays")
        << BreakList{schedule("near", 30), schedule("far", 60)}
        << TriggerTimes{{"near", now + 100'000}, {"far", now + 1'900'000}}
        << TriggerTimes{{"near", end + 30 * minute}, {"far", now + 1'900'000}} << QStringList{"NEAR"};
    QTest::newRow("due exactly at its end moves; a moment later stays")
        << BreakList{schedule("at", 10), schedule("after", 10)} << TriggerTimes{{"at", end}, {"after", end + 1}}
        << TriggerTimes{{"at", end + 10 * minute}, {"after", end + 1}} << QStringList{"AT"};
    // The names follow the break list, B before A, although the times are written the other way
    // round.
    QTest::newRow("overdue ones move too, in list order")
        << BreakList{schedule("b", 5), schedule("a", 20)} << TriggerTimes{{"a", now - minute}, {"b", now}}
        << TriggerTimes{{"a", end + 20 * minute}, {"b", end + 5 * minute}} << QStringList{"B", "A"};
    // Each stays for its own reason: "off" is disabled, "unset" has no time and gets none, "zero"
    // holds a 0 that counts as none, and "gone" has no definition.
    QTest::newRow("disabled, unset and deleted ones stay")
        << BreakList{schedule("off", 5, false), schedule("unset", 5), schedule("zero", 5)}
        << TriggerTimes{{"off", now}, {"zero", 0}, {"gone", now}}
        << TriggerTimes{{"off", now}, {"zero", 0}, {"gone", now}} << QStringList{};
}

void TestTriggerPlacement::quickBreakPushesOverlappingSchedules()
{
    QFETCH(BreakList, breaks);
    QFETCH(TriggerTimes, times);
    QFETCH(TriggerTimes, expected);
    QFETCH(QStringList, moved);

    // The second argument is the moment at which the quick break ends, not its length.
    const TriggerPlacement::Rescheduled clearance = clearForQuickBreak(times, wednesday + 300'000, breaks);
    QCOMPARE(clearance.times, expected);
    QCOMPARE(clearance.names, moved);
}

// The expected times start from the same three values that the test method uses as input: one a
// minute ahead, one a minute overdue, one due now.
void TestTriggerPlacement::timeAwayTakesTheBreaksItIsLongEnoughFor_data()
{
    QTest::addColumn<qint64>("awayMs");
    QTest::addColumn<TriggerTimes>("expected");
    QTest::addColumn<QStringList>("taken");

    // Back now: "one" lasts 60 s, "two" 120 s, "off" 60 s but disabled.
    const qint64 now = wednesday;
    // A copy of the map in the test method; a change to one has to be made in the other.
    const TriggerTimes before{{"one", now + minute}, {"two", now - minute}, {"off", now}};
    // The limit is inclusive: 60 s away cover a break of 60 s. "one" is taken although it was not
    // due for another minute, while "two" needs 120 s and stays overdue.
    QTest::newRow("away as long as the shorter one")
        << qint64(60'000) << TriggerTimes{{"one", now + 20 * minute}, {"two", now - minute}, {"off", now}}
        << QStringList{"ONE"};
    QTest::newRow("a moment short of it: nothing taken") << qint64(59'999) << before << QStringList{};
    // An hour covers both, so each restarts with its own interval from now. "off" would be covered
    // too but is disabled, so its time stays and its name is missing.
    QTest::newRow("long enough for both, overdue or not")
        << qint64(3'600'000) << TriggerTimes{{"one", now + 20 * minute}, {"two", now + 45 * minute}, {"off", now}}
        << QStringList{"ONE", "TWO"};
}

void TestTriggerPlacement::timeAwayTakesTheBreaksItIsLongEnoughFor()
{
    QFETCH(qint64, awayMs);
    QFETCH(TriggerTimes, expected);
    QFETCH(QStringList, taken);

    // The durations are set here because schedule() does not set one, and they decide which breaks
    // the time away covers.
    BreakDefinition one = schedule("one", 20);
    one.durationSeconds = 60;
    BreakDefinition two = schedule("two", 45);
    two.durationSeconds = 120;
    BreakDefinition off = schedule("off", 10, false);
    off.durationSeconds = 60;
    const TriggerTimes before{{"one", wednesday + minute}, {"two", wednesday - minute}, {"off", wednesday}};
    // The third argument is the moment of return: new times count from there, so "one" lands at
    // wednesday + 20 minutes.
    const TriggerPlacement::Rescheduled natural =
        TriggerPlacement::takeNaturalBreaks(before, awayMs, wednesday, BreakList{one, two, off});
    QCOMPARE(natural.times, expected);
    QCOMPARE(natural.names, taken);
}

QTEST_GUILESS_MAIN(TestTriggerPlacement)
#include "tst_triggerplacement.moc"
