// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DashboardTexts.h"

#include <QDateTime>
#include <QTest>

#include <optional>

// What the dashboard writes for the countdown, the hour and a break's interval and duration.
class TestDashboardTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests, and a slot whose name ends in _data fills the table
    // for the slot of the same name without that ending, which then runs once per row.
    void countdown_data();
    void countdown();
    void greeting_data();
    void greeting();
    void duration_data();
    void duration();
    void intervalLine();
    void deleteQuestionEscapesTheName();
};

void TestDashboardTexts::countdown_data()
{
    // The type given here must be the one countdown() fetches, since Qt Test aborts on a mismatch.
    QTest::addColumn<std::optional<double>>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("no value") << std::optional<double>() << "--:--";
    QTest::newRow("below 0") << std::optional<double>(-1) << "--:--";
    // Cutting -0.5 to whole seconds first would give 0 and so "00:00"; the sign has to be judged
    // before the fraction is dropped.
    QTest::newRow("a fraction below 0") << std::optional<double>(-0.5) << "--:--";
    QTest::newRow("0") << std::optional<double>(0) << "00:00";
    QTest::newRow("under a minute, cut down") << std::optional<double>(59.9) << "00:59";
    QTest::newRow("minutes and seconds") << std::optional<double>(125) << "02:05";
    // Rounding would make this 3600 and switch to the hour form; cut down to 3599 it stays 59
    // minutes and 59 seconds.
    QTest::newRow("just under an hour") << std::optional<double>(3599.7) << "59:59";
    QTest::newRow("an hour") << std::optional<double>(3600) << "1h 00m 00s";
    QTest::newRow("hours, minutes, seconds") << std::optional<double>(3725) << "1h 02m 05s";
    QTest::newRow("hours neither padded nor capped") << std::optional<double>(90000) << "25h 00m 00s";
}

void TestDashboardTexts::countdown()
{
    QFETCH(std::optional<double>, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatCountdown(seconds), text);
}

void TestDashboardTexts::greeting_data()
{
    QTest::addColumn<QTime>("localTime");
    QTest::addColumn<QString>("greeting");
    // The rows sit on both sides of the changes at 12:00 and 17:00, and half past midnight already
    // counts as morning.
    QTest::newRow("00:30") << QTime(0, 30) << "Good morning";
    QTest::newRow("11:59") << QTime(11, 59) << "Good morning";
    QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon";
    QTest::newRow("16:59") << QTime(16, 59) << "Good afternoon";
    QTest::newRow("17:00") << QTime(17, 0) << "Good evening";
    QTest::newRow("23:59") << QTime(23, 59) << "Good evening";
}

void TestDashboardTexts::greeting()
{
    QFETCH(QTime, localTime);
    QFETCH(QString, greeting);
    // A mid-July day, when no zone changes its clocks, read on this computer's own clock.
    const qint64 moment = QDateTime(QDate(2026, 7, 15), localTime, Qt::LocalTime).toMSecsSinceEpoch();
    QCOMPARE(greetingAt(moment), greeting);
}

void TestDashboardTexts::duration_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("45 seconds") << 45 << "45s";
    QTest::newRow("59 seconds") << 59 << "59s";
    QTest::newRow("a minute") << 60 << "1m";
    QTest::newRow("a minute and a half") << 90 << "1.5m";
    QTest::newRow("two minutes") << 120 << "2m";
    // 100 / 60 is written with as many digits as the double needs, not rounded to a few places.
    QTest::newRow("a quotient that does not end") << 100 << "1.6666666666666667m";
    QTest::newRow("large, never in exponent form") << 60000000 << "1000000m";
}

void TestDashboardTexts::duration()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(durationText(seconds), text);
}

void TestDashboardTexts::intervalLine()
{
    // The first argument is in minutes and the second in seconds, so 120 becomes "2m". The leading
    // :: is needed because this slot has the same name and would hide the free function.
    QCOMPARE(::intervalLine(45, 120), QStringLiteral("Every 45m \u2022 2m"));
    QCOMPARE(::intervalLine(30, 45), QStringLiteral("Every 30m \u2022 45s"));
}

void TestDashboardTexts::deleteQuestionEscapesTheName()
{
    // The name's own markup must come out as plain text, while the bold tags around it remain
    // markup.
    QCOMPARE(deleteQuestion(QStringLiteral("Tea <b>& cake")),
             QStringLiteral("This action cannot be undone. This will permanently delete the "
                            "<b>Tea &lt;b&gt;&amp; cake</b> schedule."));
}

QTEST_GUILESS_MAIN(TestDashboardTexts)
#include "tst_dashboardtexts.moc"
