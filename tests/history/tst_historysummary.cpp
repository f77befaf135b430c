// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistorySummary.h"

#include <QDateTime>
#include <QTest>

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;
using Today = HistorySummary::Today;
using Schedule = HistorySummary::Schedule;

namespace {

// One row of history, placed by local day and time in the test's zone.
struct Row
{
    // Its start is left unset here. summaryOf works it out from the two fields below once the zone
    // and today's date are known.
    HistoryEvent event;
    int daysAgo = 0;
    QTime time{10, 0};

    // Returns the row itself so calls can be chained. It sets the time as well as the day, back to
    // 10:00 if none is given, so a call to at() has to come after it to have an effect.
    Row& ago(int days, QTime at = QTime(10, 0))
    {
        daysAgo = days;
        time = at;
        return *this;
    }
    Row& at(int hour, int minute)
    {
        time = QTime(hour, minute);
        return *this;
    }
    // Replaces both id and name, as quick() does, so of the two the one called last decides.
    Row& of(const char* id, const char* name)
    {
        event.scheduleId = QLatin1String(id);
        event.scheduleName = QLatin1String(name);
        return *this;
    }
    Row& quick()
    {
        event.quick = true;
        // Each quick break has an id of its own.
        static int made = 0;
        // Ids that differ let a test show that quick breaks are gathered by their flag and not by
        // their id. The counter runs on across tests, so no expected value may depend on the
        // number.
        event.scheduleId = QStringLiteral("quick-break-%1").arg(++made);
        event.scheduleName = QStringLiteral("Quick Break");
        return *this;
    }
    // Passing nullopt stands for a time that is not known, which is different from 0 seconds.
    Row& shown(std::optional<qint64> seconds)
    {
        event.secondsShown = seconds;
        return *this;
    }
};

Row row(Kind kind, std::optional<Outcome> outcome)
{
    Row made;
    made.event.kind = kind;
    made.event.outcome = outcome;
    made.event.scheduleId = QStringLiteral("eyes");
    made.event.scheduleName = QStringLiteral("Eye Rest");
    // Breaks get 20 seconds unless shown() says otherwise, which is where many of the expected
    // totals come from. Other kinds have no time at all.
    if (kind == Kind::Break)
        made.event.secondsShown = 20;
    return made;
}

Row completed()
{
    return row(Kind::Break, Outcome::Completed);
}
Row skipped()
{
    return row(Kind::Break, Outcome::Skipped);
}
Row quit()
{
    return row(Kind::Break, Outcome::Quit);
}
Row restored()
{
    return row(Kind::Break, Outcome::Restored);
}
Row interrupted()
{
    return row(Kind::Break, Outcome::Interrupted);
}
// Has no outcome: the kind alone makes it count as taken.
Row natural()
{
    return row(Kind::NaturalBreak, std::nullopt);
}
Row postponed()
{
    return row(Kind::Postponed, std::nullopt);
}
Row held()
{
    return row(Kind::Held, std::nullopt);
}

using Rows = QList<Row>;

// The test's clock: a zone, the local day that is today and the time of day it is.
struct Moment
{
    QByteArray zone = "Europe/Berlin";
    QDate today{2026, 3, 10};
    // Later than the 10:00 that rows get by default, so an ordinary row of today lies in the past.
    QTime now{18, 0};
};

qint64 localMs(const QDate& day, QTime time, const QTimeZone& zone)
{
    return QDateTime(day, time, zone).toMSecsSinceEpoch();
}

// Turns the rows into events and summarises them as of the given moment. The events go in as the
// rows were listed, without sorting, so the summary may not count on their order.
HistorySummary summaryOf(const Rows& rows, const Moment& moment)
{
    const QTimeZone zone(moment.zone);
    HistoryEvents events;
    for (const Row& row : rows) {
        HistoryEvent event = row.event;
        // Goes back by calendar days and then applies the zone, so a row keeps its local time even
        // when a day of 23 or 25 hours lies in between.
        event.startedAt = localMs(moment.today.addDays(-row.daysAgo), row.time, zone);
        events.append(event);
    }
    return HistorySummary::of(events, localMs(moment.today, moment.now, zone), zone);
}

// A day's taken and skipped, by how many days before today it is.
struct DayCount
{
    int daysAgo;
    int taken;
    int skipped;
};

} // namespace

// These let the types be used as columns of test data. They come after the unnamed namespace
// because the macro must stand in the global one.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Today)
Q_DECLARE_METATYPE(QList<DayCount>)
Q_DECLARE_METATYPE(QList<Schedule>)

namespace QTest {
// Found by QCOMPARE when two values differ, so the log shows the counts and not just that they
// were unequal. Qt Test frees the returned text with delete[], hence qstrdup.
template <> char* toString(const Today& today)
{
    // A day without due breaks has no share, which must not look like a share of 0 in the log.
    const QString share = today.dueShare ? QString::number(*today.dueShare) : QStringLiteral("none");
    return qstrdup(QStringLiteral("taken %1, skipped %2, postponed %3, seconds %4, share %5")
                       .arg(today.taken)
                       .arg(today.skipped)
                       .arg(today.postponed)
                       .arg(today.secondsShown)
                       .arg(share)
                       .toUtf8());
}
template <> char* toString(const QList<Schedule>& schedules)
{
    QStringList lines;
    for (const Schedule& schedule : schedules) {
        const QString average = schedule.averageSecondsBeforeSkip ? QString::number(*schedule.averageSecondsBeforeSkip)
                                                                  : QStringLiteral("none");
        lines.append(
            QStringLiteral("%1%2 '%3' taken %4 skipped %5 average %6")
                .arg(schedule.scheduleId, schedule.quick ? QStringLiteral(" (quick)") : QString(), schedule.name)
                .arg(schedule.taken)
                .arg(schedule.skipped)
                .arg(average));
    }
    return qstrdup(lines.join(QStringLiteral("; ")).toUtf8());
}
} // namespace QTest

class TestHistorySummary : public QObject
{
    Q_OBJECT

private slots:
    void todayCountsEachRowByItsRule_data();
    void todayCountsEachRowByItsRule();
    void daysAreLocalDays_data();
    void daysAreLocalDays();
    void theYearIsReadFromTheStartOfItsFirstLocalDay();
    void streakCountsDaysWithEveryDueBreakTaken_data();
    void streakCountsDaysWithEveryDueBreakTaken();
    void schedulesOfTheRecentDays_data();
    void schedulesOfTheRecentDays();
};

void TestHistorySummary::todayCountsEachRowByItsRule_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Today>("today");

    const std::optional<double> none;
    QTest::newRow("first day: nothing yet") << Rows{} << Today{};
    // The values are taken, skipped, postponed, seconds shown and the share of due breaks that
    // were taken.
    QTest::newRow("a completed break is taken and due") << Rows{completed().shown(125)} << Today{1, 0, 0, 125, 1.0};
    QTest::newRow("a natural break is taken and due") << Rows{natural()} << Today{1, 0, 0, 0, 1.0};
    QTest::newRow("a skipped break is due and missed") << Rows{skipped().shown(42)} << Today{0, 1, 0, 42, 0.0};
    QTest::newRow("a quit break is due, neither taken nor skipped")
        << Rows{quit().shown(30)} << Today{0, 0, 0, 30, 0.0};
    // The seconds are 60 + 5 + 20, the last from the quit break's default. With nothing due there
    // is no share, not a share of 0.
    QTest::newRow("quick breaks are taken or skipped, never due")
        << Rows{completed().quick().shown(60), skipped().quick().shown(5), quit().quick()} << Today{1, 1, 0, 85, none};
    // Three scheduled breaks are due and two of them were taken, so the share is 2/3 although
    // three breaks count as taken. The four breaks of 20 seconds make 80.
    QTest::newRow("quick breaks leave the share of scheduled ones")
        << Rows{completed(), completed().quick(), skipped(), completed().at(11, 0)} << Today{3, 1, 0, 80, 2.0 / 3};
    QTest::newRow("postponed, counted alone") << Rows{postponed(), postponed().at(11, 0)} << Today{0, 0, 2, 0, none};
    QTest::newRow("restored and interrupted count as nothing but their time")
        << Rows{restored().shown(std::nullopt), interrupted().shown(50)} << Today{0, 0, 0, 50, none};
    QTest::newRow("held rows count nowhere") << Rows{held()} << Today{};
    // Midnight of 10 March in Berlin is 23:00 UTC on 9 March. Days cut in UTC would leave the
    // first row out, and the second, one second before midnight, must not slip in.
    QTest::newRow("today starts at local midnight, before the day in UTC")
        << Rows{completed().at(0, 0), skipped().ago(1, QTime(23, 59, 59))} << Today{1, 0, 0, 20, 1.0};
    // The row starts at 23:30 while the clock says 18:00, so today reaches to the next midnight
    // and does not end at the present moment.
    QTest::newRow("later than now today still counts") << Rows{completed().at(23, 30)} << Today{1, 0, 0, 20, 1.0};
}

void TestHistorySummary::todayCountsEachRowByItsRule()
{
    QFETCH(Rows, rows);
    QFETCH(Today, today);

    QCOMPARE(summaryOf(rows, Moment{}).today, today);
}

void TestHistorySummary::daysAreLocalDays_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<Rows>("rows");
    // The days that are not all zero.
    QTest::addColumn<QList<DayCount>>("counts");

    const Moment berlin;
    // A natural break counts as taken, and a quick break counts here as well, although it is never
    // due. That makes two taken today and one of each three days ago.
    QTest::newRow("taken and skipped per day")
        << berlin << Rows{completed(), natural().ago(0, QTime(12, 0)), skipped().ago(3), completed().quick().ago(3)}
        << QList<DayCount>{{3, 1, 1}, {0, 2, 0}};
    QTest::newRow("rows that are not taken or skipped leave the day empty")
        << berlin << Rows{postponed(), quit(), restored(), interrupted(), held()} << QList<DayCount>{};
    // Thirty days including today: midnight 29 days ago is the first moment inside, and the row
    // one minute earlier is the last outside.
    QTest::newRow("the first recent day is 29 days ago; the one before is left out")
        << berlin << Rows{completed().ago(29, QTime(0, 0)), completed().ago(30, QTime(23, 59))}
        << QList<DayCount>{{29, 1, 0}};
    // Local midnight is 23:00 UTC in Berlin's winter, 04:00 UTC in New York's and 11:00 UTC in Auckland's summer.
    QTest::newRow("Berlin: 00:30 and 23:30 of one local day")
        << berlin << Rows{completed().ago(1, QTime(0, 30)), skipped().ago(1, QTime(23, 30))}
        << QList<DayCount>{{1, 1, 1}};
    // 23:30 on 19 January is 04:30 UTC on the 20th, the same UTC date as the other row. Days cut
    // in UTC would put both on one day.
    QTest::newRow("New York: 23:30 is still the local day")
        << Moment{"America/New_York", QDate(2026, 1, 20), QTime(9, 0)}
        << Rows{completed().ago(1, QTime(23, 30)), completed().ago(0, QTime(0, 30))}
        << QList<DayCount>{{1, 1, 0}, {0, 1, 0}};
    // At 13 hours ahead of UTC both rows fall on 19 January in UTC, at 11:30 and 10:30, yet they
    // belong to two local days.
    QTest::newRow("Auckland: 00:30 is the local day, not the UTC one")
        << Moment{"Pacific/Auckland", QDate(2026, 1, 20), QTime(9, 0)}
        << Rows{skipped().ago(0, QTime(0, 30)), skipped().ago(1, QTime(23, 30))}
        << QList<DayCount>{{1, 0, 1}, {0, 0, 1}};
    // Berlin moves to summer time on 29 March 2026, a day of 23 hours, and back on 25 October, one of 25.
    const Moment afterSpring{"Europe/Berlin", QDate(2026, 3, 30), QTime(9, 0)};
    // Going back 24 hours from midnight of 30 March lands at 23:00 on the 28th, so a day measured
    // in hours would count the 23:30 row on the wrong date.
    QTest::newRow("the 23-hour day and the days around it")
        << afterSpring
        << Rows{completed().ago(2, QTime(23, 30)), completed().ago(1, QTime(0, 30)), skipped().ago(1, QTime(23, 30)),
                completed().ago(0, QTime(0, 30))}
        << QList<DayCount>{{2, 1, 0}, {1, 1, 1}, {0, 1, 0}};
    // Here 24 hours back from midnight of the 26th is 01:00 on the 25th, and the row at 00:30
    // would slide into the day before.
    const Moment afterAutumn{"Europe/Berlin", QDate(2026, 10, 26), QTime(9, 0)};
    QTest::newRow("the 25-hour day and the days around it")
        << afterAutumn
        << Rows{completed().ago(2, QTime(23, 30)), completed().ago(1, QTime(0, 30)), skipped().ago(1, QTime(23, 30)),
                completed().ago(0, QTime(0, 30))}
        << QList<DayCount>{{2, 1, 0}, {1, 1, 1}, {0, 1, 0}};
}

void TestHistorySummary::daysAreLocalDays()
{
    QFETCH(Moment, moment);
    QFETCH(Rows, rows);
    QFETCH(QList<DayCount>, counts);

    const HistorySummary summary = summaryOf(rows, moment);
    // Checked first, because a mismatch ends the test here and the loop below reads the list by
    // index.
    QCOMPARE(summary.days.size(), HistorySummary::recentDays);
    for (int index = 0; index < HistorySummary::recentDays; ++index) {
        // The list runs from the oldest day to today: with 30 days, index 0 is 29 days ago and
        // index 29 is today.
        const int daysAgo = HistorySummary::recentDays - 1 - index;
        // Starts with zero counts, so a day the data row does not name is also checked, and must
        // be there and empty.
        HistorySummary::Day expected{moment.today.addDays(-daysAgo)};
        for (const DayCount& count : counts) {
            if (count.daysAgo == daysAgo) {
                expected.taken = count.taken;
                expected.skipped = count.skipped;
            }
        }
        QCOMPARE(summary.days.at(index), expected);
    }
}

void TestHistorySummary::theYearIsReadFromTheStartOfItsFirstLocalDay()
{
    // A day of 23 hours (29 March) and one of 25 (25 October 2026) lie inside the year.
    const QTimeZone zone("Europe/Berlin");
    // Ten minutes past midnight in Berlin is 23:10 UTC on the 14th, so reading the date in UTC
    // would shift the whole year by a day.
    const qint64 now = localMs(QDate(2027, 1, 15), QTime(0, 10), zone);

    const HistorySummary::Period period = HistorySummary::periodAt(now, zone);

    // The year is 365 local days with today as the last. The period runs from the first one's
    // midnight up to the midnight that ends today, and neither end shifts by the hour that summer
    // time adds and takes away.
    QCOMPARE(period.from, localMs(QDate(2026, 1, 16), QTime(0, 0), zone));
    QCOMPARE(period.to, localMs(QDate(2027, 1, 16), QTime(0, 0), zone));
}

void TestHistorySummary::streakCountsDaysWithEveryDueBreakTaken_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("streak");

    QTest::newRow("first day: no streak") << Rows{} << 0;
    QTest::newRow("today all taken") << Rows{completed(), natural().at(14, 0)} << 1;
    QTest::newRow("three days all taken") << Rows{completed(), completed().ago(1), completed().ago(2)} << 3;
    QTest::newRow("a skip today ends it at 0") << Rows{completed(), skipped(), completed().ago(1)} << 0;
    // A day on which nothing fell due neither adds to the streak nor ends it, so today can stay
    // open while the two days before it count.
    QTest::newRow("nothing due yet today: the days before count")
        << Rows{postponed(), completed().ago(1), completed().ago(2)} << 2;
    // Only the three days with a due break are counted. The empty ones between them are passed
    // over, so the result is 3 and not 6.
    QTest::newRow("a day with nothing due does not break it")
        << Rows{completed(), completed().ago(2), completed().ago(5)} << 3;
    // Yesterday has a taken break as well, but a single missed one is enough to spoil the day.
    QTest::newRow("a skip yesterday ends it") << Rows{completed(), completed().ago(1), skipped().ago(1)} << 1;
    QTest::newRow("a quit break ends it") << Rows{completed(), quit().ago(1), completed().ago(2)} << 1;
    QTest::newRow("a skipped quick break does not end it")
        << Rows{completed(), skipped().quick(), completed().ago(1)} << 2;
    // Today's quick break adds nothing, yesterday gives 1, and the skip two days ago stops the
    // count.
    QTest::newRow("quick breaks alone are nothing due")
        << Rows{completed().quick(), completed().ago(1), skipped().ago(2)} << 1;
    QTest::newRow("restored and interrupted breaks are nothing due")
        << Rows{completed(), restored().ago(1), interrupted().ago(1), skipped().ago(2)} << 1;
    Rows year;
    // One day more than the year holds, so the expected streak shows that the row beyond the limit
    // is not counted.
    for (int day = 0; day <= HistorySummary::yearDays; ++day)
        year.append(completed().ago(day));
    QTest::newRow("a whole year, and no further") << year << HistorySummary::yearDays;
}

void TestHistorySummary::streakCountsDaysWithEveryDueBreakTaken()
{
    QFETCH(Rows, rows);
    QFETCH(int, streak);

    QCOMPARE(summaryOf(rows, Moment{}).streakDays, streak);
}

void TestHistorySummary::schedulesOfTheRecentDays_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QList<Schedule>>("schedules");

    QTest::newRow("first day: none") << Rows{} << QList<Schedule>{};
    // The natural break is counted as taken under its schedule. The skips' average is (40 + 45) /
    // 2 = 42.5, rounded up to 43.
    QTest::newRow("taken and skipped; the average of the skips' time")
        << Rows{completed(), natural(), skipped().shown(40), skipped().ago(3).shown(45)}
        << QList<Schedule>{{"eyes", false, "Eye Rest", 2, 2, 43}};
    QTest::newRow("never skipped: no average")
        << Rows{completed()} << QList<Schedule>{{"eyes", false, "Eye Rest", 1, 0, std::nullopt}};
    // Both skips are counted, but the average is taken over the one with a known time: 30, and not
    // 15.
    QTest::newRow("a skip of unknown time counts, outside the average")
        << Rows{skipped().shown(std::nullopt), skipped().shown(30)}
        << QList<Schedule>{{"eyes", false, "Eye Rest", 0, 2, 30}};
    QTest::newRow("only skips of unknown time: no average")
        << Rows{skipped().shown(std::nullopt)} << QList<Schedule>{{"eyes", false, "Eye Rest", 0, 1, std::nullopt}};
    // The name comes from the row that started last, the one at 12:00, though it is neither the
    // first nor the last in the list. All four rows share an id and so make one schedule.
    QTest::newRow("the latest name, whatever the order of the rows")
        << Rows{completed().of("walk", "Walk").ago(0, QTime(9, 0)), completed().of("walk", "Stretch").ago(2),
                completed().of("walk", "Stretch & walk").ago(0, QTime(12, 0)),
                completed().of("walk", "Old walk").ago(0, QTime(11, 0))}
        << QList<Schedule>{{"walk", false, "Stretch & walk", 4, 0, std::nullopt}};
    // Gamma leads with two breaks. The others have one each and are ordered by name without regard
    // to case: comparing by character code would put beta after Delta.
    QTest::newRow("most taken and skipped first, then by name")
        << Rows{completed().of("b", "beta"), completed().of("a", "Alpha"), skipped().of("c", "Gamma").shown(10),
                completed().of("c", "Gamma"), completed().of("d", "Delta").ago(1)}
        << QList<Schedule>{{"c", false, "Gamma", 1, 1, 10},
                           {"a", false, "Alpha", 1, 0, std::nullopt},
                           {"b", false, "beta", 1, 0, std::nullopt},
                           {"d", false, "Delta", 1, 0, std::nullopt}};
    // Three quick breaks with three different ids become a single entry with no id of its own,
    // marked by the quick flag.
    QTest::newRow("every quick break is one row")
        << Rows{completed().quick(), completed().quick().at(11, 0), skipped().quick().ago(1).shown(8)}
        << QList<Schedule>{{QString(), true, "Quick Break", 2, 1, 8}};
    QTest::newRow("rows that are neither taken nor skipped list no schedule")
        << Rows{postponed(), quit(), restored(), interrupted(), held()} << QList<Schedule>{};
    // The skip 30 days ago belongs to the same schedule as the break that counts, so a row that is
    // too old must also leave the counts of a listed schedule alone.
    QTest::newRow("rows older than the recent days are left out")
        << Rows{completed().ago(29), skipped().ago(30), completed().of("walk", "Walk").ago(31)}
        << QList<Schedule>{{"eyes", false, "Eye Rest", 1, 0, std::nullopt}};
}

void TestHistorySummary::schedulesOfTheRecentDays()
{
    QFETCH(Rows, rows);
    QFETCH(QList<Schedule>, schedules);

    QCOMPARE(summaryOf(rows, Moment{}).schedules, schedules);
}

// No application object is created, since the summary is plain calculation over values and needs
// neither an event loop nor a display.
QTEST_APPLESS_MAIN(TestHistorySummary)
#include "tst_historysummary.moc"
