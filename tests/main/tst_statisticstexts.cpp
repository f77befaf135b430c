// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StatisticsTexts.h"

#include <QTest>

#include <optional>

// What the statistics page writes for its figures, its charts' days and the export.
class TestStatisticsTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs minutes() once per row of minutes_data(), and finds the rows only by the _data
    // suffix, so both names must change together. The pairs below work the same way.
    void minutes_data();
    void minutes();
    void percent_data();
    void percent();
    void average_data();
    void average();
    void streak_data();
    void streak();
    void dayLabels_data();
    void dayLabels();
    void exportTexts();
};

void TestStatisticsTexts::minutes_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // The cast is needed because Qt Test checks each value against its column's type, and a bare 0
    // would be an int. Plain literals are accepted for QString columns.
    QTest::newRow("none") << qint64(0) << "0";
    // Anything from 1 to 59 seconds reads "<1", which keeps it apart from no time at all.
    QTest::newRow("a few seconds") << qint64(1) << "<1";
    QTest::newRow("just short of a minute") << qint64(59) << "<1";
    QTest::newRow("a minute") << qint64(60) << "1";
    // 179 seconds are 2 minutes and 59 seconds; rounding would give 3.
    QTest::newRow("cut down, not rounded") << qint64(179) << "2";
    QTest::newRow("thousands grouped") << qint64(75'000) << "1,250";
}

void TestStatisticsTexts::minutes()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(minutesText(seconds), text);
}

void TestStatisticsTexts::percent_data()
{
    QTest::addColumn<std::optional<double>>("share");
    QTest::addColumn<QString>("text");
    // An empty share means there was nothing to take a share of, so it gets a dash rather than the
    // "0%" of the next row.
    QTest::newRow("nothing due") << std::optional<double>() << QString::fromUtf8("\u2014");
    QTest::newRow("none taken") << std::optional<double>(0.0) << "0%";
    QTest::newRow("all taken") << std::optional<double>(1.0) << "100%";
    QTest::newRow("two of three, rounded") << std::optional<double>(2.0 / 3) << "67%";
    QTest::newRow("one of three, rounded") << std::optional<double>(1.0 / 3) << "33%";
    // 199 of 200 is 99.5%, which plain rounding would lift to 100%.
    QTest::newRow("short of all is never all") << std::optional<double>(199.0 / 200) << "99%";
    // 1 of 300 is about 0.33%, which plain rounding would drop to 0%.
    QTest::newRow("above none is never none") << std::optional<double>(1.0 / 300) << "1%";
}

void TestStatisticsTexts::percent()
{
    QFETCH(std::optional<double>, share);
    QFETCH(QString, text);
    QCOMPARE(percentText(share), text);
}

void TestStatisticsTexts::average_data()
{
    QTest::addColumn<std::optional<qint64>>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("never skipped") << std::optional<qint64>() << QString::fromUtf8("\u2014");
    QTest::newRow("at once") << std::optional<qint64>(0) << "0:00";
    QTest::newRow("seconds") << std::optional<qint64>(42) << "0:42";
    // 125 is 2 × 60 + 5: the seconds are padded to two digits, the leading minutes are not.
    QTest::newRow("minutes and seconds") << std::optional<qint64>(125) << "2:05";
    QTest::newRow("ten minutes and more") << std::optional<qint64>(725) << "12:05";
    // 3723 is 3600 + 2 × 60 + 3; once hours lead, the minutes are padded too.
    QTest::newRow("an hour and more") << std::optional<qint64>(3723) << "1:02:03";
}

void TestStatisticsTexts::average()
{
    QFETCH(std::optional<qint64>, seconds);
    QFETCH(QString, text);
    QCOMPARE(averageText(seconds), text);
}

void TestStatisticsTexts::streak_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("text");
    // Zero takes the plural; only exactly one day takes the singular.
    QTest::newRow("none") << 0 << "0 days";
    QTest::newRow("one") << 1 << "1 day";
    QTest::newRow("many") << 12 << "12 days";
}

void TestStatisticsTexts::streak()
{
    QFETCH(int, days);
    QFETCH(QString, text);
    QCOMPARE(streakText(days), text);
}

void TestStatisticsTexts::dayLabels_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("weekday");
    QTest::addColumn<QString>("monthDay");
    QTest::addColumn<QString>("description");
    QTest::newRow("a Tuesday") << QDate(2026, 3, 10) << "Tue"
                               << "10 Mar"
                               << "Tuesday 10 March: 3 taken, 1 skipped";
    // A day below ten is written without a leading zero.
    QTest::newRow("a Sunday at the start of a month") << QDate(2026, 2, 1) << "Sun"
                                                      << "1 Feb"
                                                      << "Sunday 1 February: 3 taken, 1 skipped";
}

void TestStatisticsTexts::dayLabels()
{
    QFETCH(QDate, day);
    QFETCH(QString, weekday);
    QFETCH(QString, monthDay);
    QFETCH(QString, description);
    QCOMPARE(weekdayLabel(day), weekday);
    QCOMPARE(monthDayLabel(day), monthDay);
    // The fixed counts 3 and 1 are what both description rows end in, so they must change
    // together.
    QCOMPARE(dayDescription(day, 3, 1), description);
}

void TestStatisticsTexts::exportTexts()
{
    // Month and day are padded to two digits here, unlike in the day labels.
    QCOMPARE(exportFileName(QDate(2026, 3, 2)), QStringLiteral("restova-history-2026-03-02.csv"));
    // Only the file's name is shown, without its folders.
    QCOMPARE(exportedText(QStringLiteral("/home/ada/Documents/restova-history-2026-03-02.csv")),
             QStringLiteral("Exported to restova-history-2026-03-02.csv"));
}

QTEST_APPLESS_MAIN(TestStatisticsTexts)
#include "tst_statisticstexts.moc"
