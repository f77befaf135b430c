// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/HoursWindow.h"
#include "scheduler/ZoneOffsets.h"

#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <QTest>
#include <QTimeZone>

// Whether a moment lies inside both the working hours and a schedule's own days and hours, read on
// the wall clock of the working hours' zone.
class TestHoursWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot whose name ends in _data
    // is not a test itself: it fills the table for the slot of the same name without the suffix,
    // which then runs once for each row.
    void moments_data();
    void moments();
    void workingHoursAlone_data();
    void workingHoursAlone();
    void zoneOfTheWorkingHours_data();
    void zoneOfTheWorkingHours();
    void matchesPlainConversion_data();
    void matchesPlainConversion();
};

namespace {

// The text has to end in Z: without a zone suffix Qt reads it as local time, and the results would
// depend on where the tests run.
qint64 utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

// The zone given here is stored as a present value even when it is an empty string; a test that
// needs an absent zone has to overwrite the field afterwards.
WorkingHours hours(const QString& zone, QList<int> days, const char* start, const char* end)
{
    WorkingHours h;
    h.timezone = zone;
    h.activeDays = std::move(days);
    h.startTime = QString::fromLatin1(start);
    h.endTime = QString::fromLatin1(end);
    return h;
}

// Only the days and hours are filled in; the other fields keep the defaults of BreakDefinition.
BreakDefinition schedule(QList<int> days, const char* start, const char* end)
{
    BreakDefinition b;
    b.activeDays = std::move(days);
    b.startTime = QString::fromLatin1(start);
    b.endTime = QString::fromLatin1(end);
    return b;
}

// Days count from Sunday as 0, the same numbering as the name list in referenceWallClock(), so 1
// to 5 is Monday to Friday.
const QList<int> weekdays{1, 2, 3, 4, 5};
const QList<int> everyDay{0, 1, 2, 3, 4, 5, 6};

} // namespace

void TestHoursWindow::moments_data()
{
    QTest::addColumn<WorkingHours>("working");
    QTest::addColumn<BreakDefinition>("own");
    QTest::addColumn<qint64>("moment");
    QTest::addColumn<bool>("inside");

    const WorkingHours office = hours("UTC", weekdays, "09:00", "18:00");
    // The end minute does not belong to the window, so "23:59" leaves out the day's last minute;
    // the row for 23:59:30 below pins that down.
    const BreakDefinition allDay = schedule(everyDay, "00:00", "23:59");
    // 2026-03-06 is a Friday, 2026-03-07 a Saturday.
    QTest::newRow("start is inclusive") << office << allDay << utc("2026-03-06T09:00:00Z") << true;
    QTest::newRow("a second before start") << office << allDay << utc("2026-03-06T08:59:59Z") << false;
    // Whole minutes are what counts: this moment is minute 17 * 60 + 59 = 1079, one below the end
    // at 1080, whatever its seconds and milliseconds.
    QTest::newRow("last second of the day") << office << allDay << utc("2026-03-06T17:59:59.999Z") << true;
    QTest::newRow("end is exclusive") << office << allDay << utc("2026-03-06T18:00:00Z") << false;
    QTest::newRow("weekend") << office << allDay << utc("2026-03-07T12:00:00Z") << false;
    QTest::newRow("minute 23:59 of an all-day schedule")
        << hours("UTC", everyDay, "00:00", "23:59") << allDay << utc("2026-03-06T23:59:30Z") << false;
    QTest::newRow("midnight is 00:00") << hours("UTC", everyDay, "00:00", "23:59") << allDay
                                       << utc("2026-03-07T00:00:00Z") << true;
    // The start, minute 1320, lies after the end, minute 360, so no minute is both at or after the
    // one and before the other. 23:00 is chosen because a window read across midnight would
    // contain it.
    QTest::newRow("overnight working hours hold no minute")
        << hours("UTC", everyDay, "22:00", "06:00") << allDay << utc("2026-03-06T23:00:00Z") << false;
    QTest::newRow("schedule's own hours narrow the day")
        << office << schedule(everyDay, "10:00", "11:00") << utc("2026-03-06T09:30:00Z") << false;
    // Friday is day 5, missing from the schedule's list, although the working hours allow it.
    QTest::newRow("schedule's own days narrow the week")
        << office << schedule({1, 2, 3, 4}, "00:00", "23:59") << utc("2026-03-06T12:00:00Z") << false;
    QTest::newRow("zone eight hours ahead: 01:00 UTC is 09:00 there")
        << hours("Asia/Shanghai", weekdays, "09:00", "18:00") << allDay << utc("2026-03-06T01:00:00Z") << true;
    // 16:30 plus eight hours is 00:30 on Saturday in Shanghai, while the day in UTC is still
    // Friday.
    QTest::newRow("zone eight hours ahead: Friday evening UTC is Saturday there")
        << hours("Asia/Shanghai", weekdays, "09:00", "18:00") << allDay << utc("2026-03-06T16:30:00Z") << false;
    // New York is five hours behind UTC on this date, so the moment is 21:00 on Friday; the end at
    // 23:00 leaves room for it.
    QTest::newRow("zone behind UTC: early Saturday UTC is still Friday there")
        << hours("America/New_York", weekdays, "09:00", "23:00") << allDay << utc("2026-03-07T02:00:00Z") << true;
    // Berlin is two hours ahead in July, so 07:00 UTC is exactly the start at 09:00. With the
    // winter offset it would be 08:00 and outside.
    QTest::newRow("summer time in Berlin")
        << hours("Europe/Berlin", weekdays, "09:00", "18:00") << allDay << utc("2026-07-03T07:00:00Z") << true;
    // One hour ahead in January makes this 08:30, before the start. The summer offset would give
    // 09:30 and wrongly count it as inside.
    QTest::newRow("winter time in Berlin")
        << hours("Europe/Berlin", weekdays, "09:00", "18:00") << allDay << utc("2026-01-09T07:30:00Z") << false;
}

void TestHoursWindow::moments()
{
    QFETCH(WorkingHours, working);
    QFETCH(BreakDefinition, own);
    QFETCH(qint64, moment);
    QFETCH(bool, inside);
    // The zone name is dereferenced without a check, so each row of the table has to carry one;
    // hours() sees to that.
    const ZoneOffsets zone(working.timezone->toUtf8());
    QCOMPARE(HoursWindow(working, own).contains(moment, zone), inside);
}

// Each moment has two expected answers, one for the working hours by themselves and one for the
// same hours narrowed by a schedule, so that the two ways of building a window are compared on
// equal input.
void TestHoursWindow::workingHoursAlone_data()
{
    QTest::addColumn<qint64>("moment");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<bool>("insideTheSchedule");
    // 2026-03-06 is a Friday, 2026-03-07 a Saturday; Berlin is an hour ahead of UTC in March.
    QTest::newRow("start is inclusive") << utc("2026-03-06T08:00:00Z") << true << false;
    QTest::newRow("a second before start") << utc("2026-03-06T07:59:59Z") << false << false;
    // 09:30 UTC is 10:30 in Berlin, inside the schedule's hour from 10:00 to 11:00; it is the one
    // row where both answers are true.
    QTest::newRow("inside the schedule's hour") << utc("2026-03-06T09:30:00Z") << true << true;
    QTest::newRow("last minute of the day") << utc("2026-03-06T16:59:00Z") << true << false;
    QTest::newRow("end is exclusive") << utc("2026-03-06T17:00:00Z") << false << false;
    QTest::newRow("weekend") << utc("2026-03-07T09:30:00Z") << false << false;
}

void TestHoursWindow::workingHoursAlone()
{
    QFETCH(qint64, moment);
    QFETCH(bool, inside);
    QFETCH(bool, insideTheSchedule);
    const WorkingHours office = hours("Europe/Berlin", weekdays, "09:00", "18:00");
    const ZoneOffsets zone(zoneIdOf(office));
    QCOMPARE(HoursWindow(office).contains(moment, zone), inside);
    // A schedule of one hour on Fridays narrows the day; the working hours alone know nothing of it.
    QCOMPARE(HoursWindow(office, schedule({5}, "10:00", "11:00")).contains(moment, zone), insideTheSchedule);
}

void TestHoursWindow::zoneOfTheWorkingHours_data()
{
    QTest::addColumn<std::optional<QString>>("named");
    QTest::addColumn<QByteArray>("zoneId");
    QTest::newRow("their own") << std::optional<QString>(QStringLiteral("Asia/Tokyo")) << QByteArray("Asia/Tokyo");
    // This optional is present but holds an empty string, unlike the absent one in the next row;
    // both have to end at the same zone. The expected id is asked of the system at run time, so
    // the rows hold on any machine.
    QTest::newRow("empty: the system's") << std::optional<QString>(QString()) << QTimeZone::systemTimeZoneId();
    QTest::newRow("absent: the system's") << std::optional<QString>() << QTimeZone::systemTimeZoneId();
}

void TestHoursWindow::zoneOfTheWorkingHours()
{
    QFETCH(std::optional<QString>, named);
    QFETCH(QByteArray, zoneId);
    WorkingHours working = hours("UTC", weekdays, "09:00", "18:00");
    // Replaces the "UTC" set above, since hours() has no way to leave the zone absent.
    working.timezone = named;
    QCOMPARE(zoneIdOf(working), zoneId);
}

// The zones are picked for their awkward offsets: Lord Howe moves its clocks by half an hour,
// Kathmandu is 5:45 ahead of UTC and Chatham 12:45 in its standard time. The empty id gets a
// readable row name of its own.
void TestHoursWindow::matchesPlainConversion_data()
{
    QTest::addColumn<QByteArray>("zoneId");
    // An empty id is the system's zone, whatever it is where the tests run.
    for (const char* zone : {"Europe/Berlin", "America/New_York", "Australia/Lord_Howe", "Asia/Kathmandu",
                             "Pacific/Chatham", "America/Sao_Paulo", ""})
        QTest::newRow(*zone ? zone : "system zone") << QByteArray(zone);
}

namespace {

// The plain way: a full date-time conversion, the weekday's English name and the HH:MM text.
ZoneOffsets::WallClock referenceWallClock(qint64 moment, const QTimeZone& zone)
{
    // The position in this list is the weekday number. Qt counts Monday as 1 to Sunday as 7, so
    // the way through the name turns Sunday's 7 into 0.
    static const QStringList names{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(moment, zone);
    // The C locale keeps the day names English whatever the language of the machine; a translated
    // name would not be found in the list and give -1.
    const QString weekday = QLocale::c().dayName(local.date().dayOfWeek(), QLocale::LongFormat);
    const QString hhmm = local.time().toString(QStringLiteral("HH:mm"));
    // Characters 0 and 1 are the hour and those from 3 on the minute: "21:05" gives 21 * 60 + 5 =
    // 1265.
    return {int(names.indexOf(weekday)), hhmm.left(2).toInt() * 60 + hhmm.mid(3).toInt()};
}

} // namespace

void TestHoursWindow::matchesPlainConversion()
{
    QFETCH(QByteArray, zoneId);
    const ZoneOffsets offsets(zoneId);
    // ZoneOffsets takes the empty id for the system's zone, so the reference has to name that zone
    // outright.
    const QTimeZone zone = zoneId.isEmpty() ? QTimeZone::systemTimeZone() : QTimeZone(zoneId);
    const qint64 from = utc("2000-01-01T00:00:00Z");
    const qint64 until = utc("2060-01-01T00:00:00Z");

    QList<qint64> moments;
    // The fixed seed draws the same moments on every run, so a mismatch can be reproduced.
    QRandomGenerator random(20261215);
    for (int i = 0; i < 20000; ++i)
        moments << from + qint64(random.bounded(double(until - from)));
    // Every transition's day, minute by minute from an hour before to an hour after.
    const auto transitions = zone.transitions(QDateTime::fromMSecsSinceEpoch(from, QTimeZone::utc()),
                                              QDateTime::fromMSecsSinceEpoch(until, QTimeZone::utc()));
    for (const QTimeZone::OffsetData& transition : transitions) {
        const qint64 at = transition.atUtc.toMSecsSinceEpoch();
        // Both ends are included, which makes 121 steps and 242 moments for each transition. The
        // millisecond before each full minute catches wrong rounding, and at - 1 is the last
        // moment under the old offset.
        for (qint64 moment = at - 3'600'000; moment <= at + 3'600'000; moment += 60'000)
            moments << moment - 1 << moment;
    }

    // QFAIL leaves the test at the first mismatch. It is used in place of QCOMPARE so that the
    // message can name the local time at which the two ways differ.
    for (qint64 moment : std::as_const(moments)) {
        const ZoneOffsets::WallClock fast = offsets.wallClockAt(moment);
        const ZoneOffsets::WallClock plain = referenceWallClock(moment, zone);
        if (fast.weekday != plain.weekday || fast.minuteOfDay != plain.minuteOfDay)
            QFAIL(qPrintable(QStringLiteral("%1: day %2 minute %3, expected day %4 minute %5")
                                 .arg(QDateTime::fromMSecsSinceEpoch(moment, zone).toString(Qt::ISODateWithMs))
                                 .arg(fast.weekday)
                                 .arg(fast.minuteOfDay)
                                 .arg(plain.weekday)
                                 .arg(plain.minuteOfDay)));
    }
}

// The guiless main creates a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHoursWindow)
#include "tst_hourswindow.moc"
