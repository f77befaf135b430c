// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "model/BreakDefinition.h"
#include "scheduler/StatusStore.h"
#include "ui/main/StatusTexts.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

#include <optional>

// The dashboard's live texts: which changes of the status they follow, and that they signal only new texts.
class TestStatusTexts : public QObject
{
    Q_OBJECT

public:
    enum class Change { RemainingSeconds, NextBreak, Pause, Idle, ActiveBreak };
    Q_ENUM(Change)

private slots:
    void greetingFollowsTheHour_data();
    void greetingFollowsTheHour();
    void everyChangeOfTheStatusReadsTheHour_data();
    void everyChangeOfTheStatusReadsTheHour();
    void countdown_data();
    void countdown();
    void nothingIsShownBeforeFollowing();
};

namespace {

// A mid-July day, when no zone changes its clocks, read on this computer's own clock.
qint64 localMoment(QTime time, int dayOfMonth = 15)
{
    return QDateTime(QDate(2026, 7, dayOfMonth), time, Qt::LocalTime).toMSecsSinceEpoch();
}

BreakDefinition someBreak()
{
    BreakDefinition definition;
    definition.id = QStringLiteral("stretch");
    definition.name = QStringLiteral("Stretch Break");
    return definition;
}

void apply(TestStatusTexts::Change change, StatusStore& status, const Clock& clock)
{
    switch (change) {
    case TestStatusTexts::Change::RemainingSeconds:
        status.setRemainingSeconds(status.remainingSeconds().value_or(0) + 1);
        break;
    case TestStatusTexts::Change::NextBreak:
        status.setNextBreak(someBreak(), clock.nowMs() + 60000);
        break;
    case TestStatusTexts::Change::Pause:
        status.pauseScheduler();
        break;
    case TestStatusTexts::Change::Idle:
        status.setIdle(!status.isIdle());
        break;
    case TestStatusTexts::Change::ActiveBreak:
        status.setActiveBreak(someBreak());
        break;
    }
}

} // namespace

void TestStatusTexts::greetingFollowsTheHour_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("signalled");
    QTest::newRow("within the morning") << localMoment(QTime(9, 0)) << localMoment(QTime(11, 59, 59)) << "Good morning"
                                        << "Good morning" << 0;
    QTest::newRow("noon") << localMoment(QTime(11, 59, 59)) << localMoment(QTime(12, 0)) << "Good morning"
                          << "Good afternoon" << 1;
    QTest::newRow("five o'clock") << localMoment(QTime(16, 59, 59)) << localMoment(QTime(17, 0)) << "Good afternoon"
                                  << "Good evening" << 1;
    QTest::newRow("midnight") << localMoment(QTime(23, 59, 59)) << localMoment(QTime(0, 0), 16) << "Good evening"
                              << "Good morning" << 1;
}

void TestStatusTexts::greetingFollowsTheHour()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, signalled);
    FakeClock clock(from);
    StatusStore status(clock);
    StatusTexts texts;
    texts.follow(clock, status);
    QCOMPARE(texts.greeting(), before);
    QSignalSpy changed(&texts, &StatusTexts::greetingChanged);

    clock.setNowMs(to);
    status.setRemainingSeconds(42);

    QCOMPARE(texts.greeting(), after);
    QCOMPARE(changed.size(), signalled);
}

void TestStatusTexts::everyChangeOfTheStatusReadsTheHour_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("seconds left") << Change::RemainingSeconds;
    QTest::newRow("next break") << Change::NextBreak;
    QTest::newRow("pause") << Change::Pause;
    QTest::newRow("idleness") << Change::Idle;
    QTest::newRow("running break") << Change::ActiveBreak;
}

void TestStatusTexts::everyChangeOfTheStatusReadsTheHour()
{
    QFETCH(Change, change);
    FakeClock clock(localMoment(QTime(11, 59, 59)));
    StatusStore status(clock);
    StatusTexts texts;
    texts.follow(clock, status);
    QSignalSpy changed(&texts, &StatusTexts::greetingChanged);

    clock.setNowMs(localMoment(QTime(12, 0)));
    QCOMPARE(texts.greeting(), QStringLiteral("Good morning"));
    apply(change, status, clock);

    QCOMPARE(texts.greeting(), QStringLiteral("Good afternoon"));
    QCOMPARE(changed.size(), 1);
}

void TestStatusTexts::countdown_data()
{
    QTest::addColumn<std::optional<double>>("seconds");
    QTest::addColumn<bool>("paused");
    QTest::addColumn<std::optional<double>>("nextSeconds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("signalled");
    using Seconds = std::optional<double>;
    QTest::newRow("a second less") << Seconds(125) << false << Seconds(124) << "02:04" << 1;
    QTest::newRow("a fraction of the same second") << Seconds(125.9) << false << Seconds(125.2) << "02:05" << 0;
    QTest::newRow("nothing to count") << Seconds(125) << false << Seconds() << "--:--" << 1;
    QTest::newRow("from an hour down") << Seconds(3600) << false << Seconds(3599) << "59:59" << 1;
    QTest::newRow("paused") << Seconds(125) << true << Seconds(125) << "PAUSED" << 1;
    QTest::newRow("paused, while the seconds change") << Seconds(125) << true << Seconds(124) << "PAUSED" << 1;
    QTest::newRow("paused with nothing to count") << Seconds() << true << Seconds() << "PAUSED" << 1;
}

void TestStatusTexts::countdown()
{
    QFETCH(std::optional<double>, seconds);
    QFETCH(bool, paused);
    QFETCH(std::optional<double>, nextSeconds);
    QFETCH(QString, text);
    QFETCH(int, signalled);
    FakeClock clock;
    StatusStore status(clock);
    status.setRemainingSeconds(seconds);
    StatusTexts texts;
    texts.follow(clock, status);
    QSignalSpy changed(&texts, &StatusTexts::countdownChanged);

    if (paused)
        status.pauseScheduler();
    status.setRemainingSeconds(nextSeconds);

    QCOMPARE(texts.countdown(), text);
    QCOMPARE(changed.size(), signalled);
}

void TestStatusTexts::nothingIsShownBeforeFollowing()
{
    FakeClock clock;
    StatusStore status(clock);
    StatusTexts texts;
    QSignalSpy changed(&texts, &StatusTexts::countdownChanged);

    status.setRemainingSeconds(125);

    QCOMPARE(texts.countdown(), QString());
    QCOMPARE(texts.greeting(), QString());
    QCOMPARE(changed.size(), 0);
}

QTEST_GUILESS_MAIN(TestStatusTexts)
#include "tst_statustexts.moc"
