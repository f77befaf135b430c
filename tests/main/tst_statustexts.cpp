// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "TempStoreFile.h"
#include "model/BreakDefinition.h"
#include "model/SettingsStore.h"
#include "scheduler/StatusStore.h"
#include "store/KeyValueStore.h"
#include "ui/main/DashboardTexts.h"
#include "ui/main/StatusTexts.h"

#include <QDateTime>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <optional>

// The dashboard's live texts: which changes of the status they follow, and that they signal only new texts.
class TestStatusTexts : public QObject
{
    Q_OBJECT

public:
    // One value for each way apply() can alter the status. It is public because apply() is a free
    // function outside the class.
    enum class Change { RemainingSeconds, NextBreak, Pause, Idle, ActiveBreak };
    Q_ENUM(Change)

private slots:
    void greetingFollowsTheHour_data();
    void greetingFollowsTheHour();
    void everyChangeOfTheStatusReadsTheHour_data();
    void everyChangeOfTheStatusReadsTheHour();
    void countdown_data();
    void countdown();
    void countdownNote_data();
    void countdownNote();
    void theNoteFollowsTheWorkingHoursAndTheClock();
    void nothingIsShownBeforeFollowing();
};

namespace {

// A window's settings on a store of their own, with the working hours a test gives them.
struct Settings
{
    explicit Settings(const Clock& clock) : store(file.path(), clock), settings(store, [] { return false; })
    {
        settings.loadSettings();
    }

    // Starts from the hours now in force and replaces four of their fields, so that whatever else
    // they hold is sent back unchanged.
    void setWorkingHours(const QString& zone, const QString& start, const QString& end)
    {
        WorkingHours hours = settings.settings().workingHours;
        hours.timezone = zone;
        // Monday to Friday, which is why a Saturday counts as outside in the rows of
        // countdownNote_data().
        hours.activeDays = {1, 2, 3, 4, 5};
        hours.startTime = start;
        hours.endTime = end;
        settings.updateSettings({{QStringLiteral("workingHours"), hours.toJson()}});
    }

    // The order of these three matters: members are built in the order they are declared and
    // destroyed in reverse. The store needs the file's path and the settings need the store, so
    // the file must come first and go last.
    TempStoreFile file;
    KeyValueStore store;
    SettingsStore settings;
};

qint64 utc(const char* iso)
{
    // The text needs its closing Z. Without a zone, Qt reads an ISO time as local time and the
    // rows would shift with the computer they run on.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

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

// Each case has to leave the status different from before, as a setter given the value it already
// holds may have nothing to report.
void apply(TestStatusTexts::Change change, StatusStore& status, const Clock& clock)
{
    switch (change) {
    case TestStatusTexts::Change::RemainingSeconds:
        // One more than the present value always differs from it; with no value yet, this sets 1.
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
    // The moments are local ones, although the tests hand UTC to follow(). The greeting therefore
    // has to go by the computer's own clock and not by the zone it was given, or these rows fail
    // wherever local time is far from UTC.
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("signalled");
    QTest::newRow("within the morning") << localMoment(QTime(9, 0)) << localMoment(QTime(11, 59, 59)) << "Good morning"
                                        << "Good morning" << 0;
    // One second apart on either side of the limit: 11:59:59 is still morning, 12:00:00 is already
    // afternoon.
    QTest::newRow("noon") << localMoment(QTime(11, 59, 59)) << localMoment(QTime(12, 0)) << "Good morning"
                          << "Good afternoon" << 1;
    QTest::newRow("five o'clock") << localMoment(QTime(16, 59, 59)) << localMoment(QTime(17, 0)) << "Good afternoon"
                                  << "Good evening" << 1;
    // Midnight belongs to the 16th, so the clock moves on by one second. On the default 15th it
    // would jump back by almost a day.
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
    Settings settings(clock);
    StatusTexts texts;
    texts.follow(clock, status, settings.settings, QTimeZone::utc());
    QCOMPARE(texts.greeting(), before);
    // The spy is attached after follow(), so the first filling of the texts is not counted.
    QSignalSpy changed(&texts, &StatusTexts::greetingChanged);

    // Moving the clock changes no text by itself; the status change on the next line makes the
    // texts read the hour again.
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
    Settings settings(clock);
    StatusTexts texts;
    texts.follow(clock, status, settings.settings, QTimeZone::utc());
    QSignalSpy changed(&texts, &StatusTexts::greetingChanged);

    clock.setNowMs(localMoment(QTime(12, 0)));
    // The clock already stands at noon but the greeting is still the old one, so the change seen
    // below can only come from apply().
    QCOMPARE(texts.greeting(), QStringLiteral("Good morning"));
    apply(change, status, clock);

    QCOMPARE(texts.greeting(), QStringLiteral("Good afternoon"));
    // One change of the status may touch several of its values, yet the greeting must be signalled
    // once.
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
    // 125 seconds read "02:05" and 124 read "02:04", so the text changes once.
    QTest::newRow("a second less") << Seconds(125) << false << Seconds(124) << "02:04" << 1;
    // Fractions are cut off: 125.9 and 125.2 both read "02:05", and an unchanged text sends no
    // signal.
    QTest::newRow("a fraction of the same second") << Seconds(125.9) << false << Seconds(125.2) << "02:05" << 0;
    QTest::newRow("nothing to count") << Seconds(125) << false << Seconds() << "--:--" << 1;
    QTest::newRow("from an hour down") << Seconds(3600) << false << Seconds(3599) << "59:59" << 1;
    // The seconds are set to the value they already have, so the one signal comes from the pause.
    QTest::newRow("paused") << Seconds(125) << true << Seconds(125) << "PAUSED" << 1;
    // The seconds do change here, but behind "PAUSED" nobody sees it, so the count stays at one.
    QTest::newRow("paused, while the seconds change") << Seconds(125) << true << Seconds(124) << "PAUSED" << 1;
    // A pause wins over an empty countdown: "--:--" gives way to "PAUSED".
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
    // Set before follow(), so that the texts start from this value and the spy counts only what
    // comes later.
    status.setRemainingSeconds(seconds);
    Settings settings(clock);
    StatusTexts texts;
    texts.follow(clock, status, settings.settings, QTimeZone::utc());
    QSignalSpy changed(&texts, &StatusTexts::countdownChanged);

    // The pause has to come first. With the seconds changed before it, the row going from 125 to
    // 124 would signal twice, once for "02:04" and once for "PAUSED".
    if (paused)
        status.pauseScheduler();
    status.setRemainingSeconds(nextSeconds);

    QCOMPARE(texts.countdown(), text);
    QCOMPARE(changed.size(), signalled);
}

void TestStatusTexts::countdownNote_data()
{
    // Two zones are at play. The working zone decides whether the present is outside the hours and
    // how the next break's day and time are written; the local zone is used for the end of a
    // pause. Keeping them different in a row shows which one was used: a break at 00:15 UTC is
    // 09:15 in Tokyo but 01:15 in Berlin.
    QTest::addColumn<QString>("workingZone");
    QTest::addColumn<qint64>("now");
    QTest::addColumn<std::optional<qint64>>("nextBreakAt");
    QTest::addColumn<std::optional<int>>("pausedForSeconds");
    QTest::addColumn<QString>("localZone");
    QTest::addColumn<QString>("note");
    using At = std::optional<qint64>;
    using Pause = std::optional<int>;
    const QString berlin = QStringLiteral("Europe/Berlin");
    const QString newYork = QStringLiteral("America/New_York");
    // Working hours Monday to Friday, 09:00 to 18:00. In March 2026 Berlin is an hour ahead of UTC and New York
    // five hours behind; 2026-03-03 is a Tuesday, 2026-03-07 a Saturday.
    QTest::newRow("inside the working hours")
        << berlin << utc("2026-03-03T09:00:00Z") << At(utc("2026-03-03T09:30:00Z")) << Pause() << newYork << "";
    // 08:00 UTC is 09:00 in Berlin: the start itself belongs to the working hours.
    QTest::newRow("at their start") << berlin << utc("2026-03-03T08:00:00Z") << At(utc("2026-03-03T08:45:00Z"))
                                    << Pause() << newYork << "";
    // 17:00 UTC is 18:00 in Berlin: the end itself is already outside.
    QTest::newRow("at their end") << berlin << utc("2026-03-03T17:00:00Z") << At(utc("2026-03-04T08:15:00Z")) << Pause()
                                  << newYork << "Outside working hours: next break Wednesday 09:15";
    QTest::newRow("late in the evening") << berlin << utc("2026-03-03T19:57:00Z") << At(utc("2026-03-04T08:15:00Z"))
                                         << Pause() << newYork << "Outside working hours: next break Wednesday 09:15";
    // 10:00 UTC is 11:00 in Berlin, between start and end, so only the weekday puts it outside.
    QTest::newRow("on a Saturday") << berlin << utc("2026-03-07T10:00:00Z") << At(utc("2026-03-09T08:00:00Z"))
                                   << Pause() << newYork << "Outside working hours: next break Monday 09:00";
    // 21:00 on Tuesday in Tokyo is noon in Berlin: outside by the working hours' clock, inside by Berlin's.
    QTest::newRow("on the working hours' clock")
        << QStringLiteral("Asia/Tokyo") << utc("2026-03-03T12:00:00Z") << At(utc("2026-03-04T00:15:00Z")) << Pause()
        << berlin << "Outside working hours: next break Wednesday 09:15";
    // The note exists to name the next break, so without one it stays empty even outside the
    // hours.
    QTest::newRow("outside, with no next break")
        << berlin << utc("2026-03-03T19:57:00Z") << At() << Pause() << newYork << "";
    // 10:00 UTC plus 1800 seconds is 10:30 UTC, which is 05:30 in New York; Berlin's clock would
    // show 11:30.
    QTest::newRow("paused for half an hour, on the computer's clock")
        << berlin << utc("2026-03-03T10:00:00Z") << At(utc("2026-03-03T10:30:00Z")) << Pause(1800) << newYork
        << "until 05:30";
    // Zero seconds stand for a pause without an end, while an empty Pause() means no pause at all.
    QTest::newRow("paused until resumed") << berlin << utc("2026-03-03T10:00:00Z") << At(utc("2026-03-03T10:30:00Z"))
                                          << Pause(0) << newYork << "until you resume";
    // The pause's note takes the place of the one about working hours: 19:57 UTC plus an hour is
    // 20:57 UTC, or 21:57 in Berlin.
    QTest::newRow("paused outside the working hours")
        << berlin << utc("2026-03-03T19:57:00Z") << At(utc("2026-03-04T08:15:00Z")) << Pause(3600) << berlin
        << "until 21:57";
}

void TestStatusTexts::countdownNote()
{
    QFETCH(QString, workingZone);
    QFETCH(qint64, now);
    QFETCH(std::optional<qint64>, nextBreakAt);
    QFETCH(std::optional<int>, pausedForSeconds);
    QFETCH(QString, localZone);
    QFETCH(QString, note);
    FakeClock clock(now);
    StatusStore status(clock);
    Settings settings(clock);
    settings.setWorkingHours(workingZone, QStringLiteral("09:00"), QStringLiteral("18:00"));
    StatusTexts texts;
    texts.follow(clock, status, settings.settings, QTimeZone(localZone.toUtf8()));

    if (nextBreakAt)
        status.setNextBreak(someBreak(), nextBreakAt);
    // The moments are in milliseconds and the countdown in seconds, so half an hour ahead becomes
    // 1800.0. Without a next break there is nothing to count either.
    status.setRemainingSeconds(nextBreakAt ? std::optional<double>((*nextBreakAt - now) / 1000.0) : std::nullopt);
    // This asks whether the row holds a value, not whether the value is above zero, so that
    // Pause(0) pauses as well.
    if (pausedForSeconds)
        status.pauseScheduler(*pausedForSeconds);

    QCOMPARE(texts.countdownNote(), note);
    // The countdown itself stays as it always reads.
    QCOMPARE(texts.countdown(),
             pausedForSeconds ? QStringLiteral("PAUSED") : formatCountdown(status.remainingSeconds()));
}

void TestStatusTexts::theNoteFollowsTheWorkingHoursAndTheClock()
{
    const QString outside = QStringLiteral("Outside working hours: next break Wednesday 09:15");
    FakeClock clock(utc("2026-03-03T19:57:00Z"));
    StatusStore status(clock);
    Settings settings(clock);
    settings.setWorkingHours(QStringLiteral("Europe/Berlin"), QStringLiteral("09:00"), QStringLiteral("18:00"));
    StatusTexts texts;
    texts.follow(clock, status, settings.settings, QTimeZone::utc());
    status.setNextBreak(someBreak(), utc("2026-03-04T08:15:00Z"));
    QCOMPARE(texts.countdownNote(), outside);
    QSignalSpy changed(&texts, &StatusTexts::countdownNoteChanged);

    // A longer day takes the present in; the next break keeps its time.
    settings.setWorkingHours(QStringLiteral("Europe/Berlin"), QStringLiteral("09:00"), QStringLiteral("22:00"));
    // It is 20:57 in Berlin, now before the end of the day. Neither the clock nor the status has
    // moved, so the change of settings alone must have renewed the note.
    QCOMPARE(texts.countdownNote(), QString());
    QCOMPARE(changed.size(), 1);

    // The day ends at 22:00; the next second of the countdown reads the clock again.
    clock.setNowMs(utc("2026-03-03T21:00:00Z"));
    // 21:00 UTC is 22:00 in Berlin, the new end. The seconds only have to change: the note still
    // says 09:15, the next break's own time, although 40,000 seconds from now would be 09:06:40.
    status.setRemainingSeconds(40'000);
    QCOMPARE(texts.countdownNote(), outside);
    QCOMPARE(changed.size(), 2);

    // Seconds that change nothing else leave the note as it is.
    clock.advanceMs(1000);
    status.setRemainingSeconds(39'999);
    QCOMPARE(changed.size(), 2);
}

void TestStatusTexts::nothingIsShownBeforeFollowing()
{
    FakeClock clock;
    StatusStore status(clock);
    // follow() is left out on purpose, so the texts know of no status and the change below cannot
    // reach them.
    StatusTexts texts;
    QSignalSpy changed(&texts, &StatusTexts::countdownChanged);

    status.setRemainingSeconds(125);

    // Empty, not "--:--", which is kept for a followed status with nothing to count.
    QCOMPARE(texts.countdown(), QString());
    QCOMPARE(texts.greeting(), QString());
    QCOMPARE(texts.countdownNote(), QString());
    QCOMPARE(changed.size(), 0);
}

QTEST_GUILESS_MAIN(TestStatusTexts)
#include "tst_statustexts.moc"
