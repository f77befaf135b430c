// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "TempStoreFile.h"
#include "base/BreakPage.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "store/KeyValueStore.h"
#include "ui/BreakListModel.h"
#include "ui/break/BreakCountdown.h"
#include "ui/break/BreakScreenSetup.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>
#include <optional>

// The break screen's rules: what it reads from its address and records, how it counts down against
// the wall clock, and when it closes its window.
class TestBreakCountdown : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void skipLock_data();
    void skipLock();
    void timeText_data();
    void timeText();
    void lastSecondShownIsOneAndTheEndCloses();
    void progress_data();
    void progress();
    void skipCountdown_data();
    void skipCountdown();
    void lockAsLongAsTheBreakNeverAllowsSkipping();
    void keys_data();
    void keys();
    void keysReadTheRecordsAgain();
    void withoutBothTimesNothingCounts_data();
    void withoutBothTimesNothingCounts();
    void extremeTimesAndLocksHoldAtTheEnds_data();
    void extremeTimesAndLocksHoldAtTheEnds();
};

namespace {

constexpr qint64 start = FakeClock::defaultStart;

// A stored break with fixed texts, so tests vary just the id and the lock. An empty optional means
// the record has no lock of its own, which is different from a lock of 0.
BreakDefinition record(const QString& id, std::optional<int> skipAfterSeconds)
{
    BreakDefinition definition;
    definition.id = id;
    definition.name = QStringLiteral("Stretch Break");
    definition.description = QStringLiteral("Stand up and stretch.");
    definition.icon = QStringLiteral("Move");
    definition.skipAfterSeconds = skipAfterSeconds;
    return definition;
}

// One break window's records on a temporary store, and its countdown.
struct Screen
{
    // The records are written before the stores load them, and the list is connected last, when
    // there is something to show. With no breaks given, their key is left unwritten, so the break
    // store starts from a file that does not have it.
    explicit Screen(const BreakList& breaks = {}, int defaultSkipLockDuration = 60)
    {
        if (!breaks.isEmpty())
            store.writeStored(QLatin1String(BreakStore::breaksKey), breaksToJson(breaks));
        store.writeStored(QLatin1String(SettingsStore::settingsKey),
                          QJsonObject{{QStringLiteral("defaultSkipLockDuration"), defaultSkipLockDuration}});
        settings.loadSettings();
        breakStore.loadBreaks();
        breakList.setBreakStore(&breakStore);
    }

    // Starts the countdown on the clock and records of this Screen. The reference returned is to a
    // member, so it must not outlive the Screen.
    BreakCountdown& open(const QString& pageAddress)
    {
        countdown.start(clock, breakList, settings, pageAddress);
        return countdown;
    }

    // A break of `seconds` from `start`, with the page's skip parameter.
    BreakCountdown& openBreak(qint64 seconds, const QString& skip = QString(), const QString& id = QStringLiteral("x"))
    {
        // The values go into the address unencoded, so id and skip have to be free of characters
        // such as & and %. A marker like %4 inside the id would even be filled in by a later
        // arg(). Name, description and icon stay empty, as the tests using this look at times and
        // locks.
        return open(QStringLiteral("/?window=break&id=%1&endTime=%2&startTime=%3&name=&desc=&icon=&skip=%4")
                        .arg(id)
                        .arg(start + seconds * 1000)
                        .arg(start)
                        .arg(skip));
    }

    // The countdown's update with the clock `ms` after the break's start.
    void updateAt(qint64 ms)
    {
        // The clock is moved first because update() works out its state from the current time.
        // Calling it directly means no test has to wait for real seconds to pass.
        clock.setNowMs(start + ms);
        countdown.update();
    }

    // The order of these members matters. The store is built from the file and the clock, and the
    // settings and break store from the store. Destruction runs backwards, so the countdown goes
    // first, before the clock, list and settings it was started with.
    FakeClock clock;
    TempStoreFile file;
    KeyValueStore store{file.path(), clock};
    SettingsStore settings{store, [] { return false; }};
    BreakStore breakStore{store};
    BreakListModel breakList;
    BreakCountdown countdown;
};

} // namespace

// Three sources are tried for the texts: the stored record with the page's id, then the address's
// parameters, then fixed fallbacks. The table has at least one row for each.
void TestBreakCountdown::texts_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    const BreakDefinition stored = record(QStringLiteral("stretch"), 60);
    QTest::newRow("stored record wins over the parameters")
        << "/?window=break&id=stretch&name=Other&desc=Other&icon=Eye" << stored.name << stored.description
        << stored.icon;
    QTest::newRow("quick break: the parameters")
        << "/?window=break&id=quick-break-1&name=Quick%20one&desc=Just%20a%20minute&icon=Heart"
        << "Quick one"
        << "Just a minute"
        << "Heart";
    // "settings" is not a pictogram for breaks, so the icon alone falls back while the name and
    // description from the address are kept.
    QTest::newRow("a name outside the break pictograms draws the cup")
        << "/?window=break&id=quick-break-1&name=Q&desc=D&icon=settings"
        << "Q"
        << "D"
        << "Coffee";
    // No record has the id "gone", and an empty parameter counts the same as an absent one.
    QTest::newRow("empty parameters: the fallbacks") << "/?window=break&id=gone&name=&desc=&icon="
                                                     << "Break Time"
                                                     << "Time to take a step back and relax."
                                                     << "Coffee";
    QTest::newRow("no parameters: the fallbacks") << "/?window=break"
                                                  << "Break Time"
                                                  << "Time to take a step back and relax."
                                                  << "Coffee";
}

void TestBreakCountdown::texts()
{
    QFETCH(QString, address);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, icon);
    const BreakList stored{record(QStringLiteral("stretch"), 60)};

    const auto setup = BreakScreenSetup::from(BreakPage::fromAddress(address), stored, 60);

    QCOMPARE(setup.name, name);
    QCOMPARE(setup.description, description);
    QCOMPARE(setup.iconName, icon);
}

// The lock comes from the record if it has one, then from the skip parameter, then from the
// default. The sources hold 60 or 0, 10 or 0, and 45, so the result tells which one was used.
void TestBreakCountdown::skipLock_data()
{
    QTest::addColumn<std::optional<int>>("storedLock");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<qint64>("lock");
    const std::optional<int> none;
    QTest::newRow("record's 60 over skip 10") << std::optional<int>(60) << "stretch"
                                              << "10" << qint64(60);
    // A stored 0 is a real choice, "skip at once", and must not be taken for a missing value that
    // lets the parameter's 10 through.
    QTest::newRow("record's 0 counts") << std::optional<int>(0) << "stretch"
                                       << "10" << qint64(0);
    QTest::newRow("record without a lock: skip") << none << "stretch"
                                                 << "10" << qint64(10);
    QTest::newRow("record without a lock, empty skip: default") << none << "stretch"
                                                                << "" << qint64(45);
    // The record is stored under "stretch", so its 60 does not apply to this id and the parameter
    // decides.
    QTest::newRow("quick break: skip") << std::optional<int>(60) << "quick-break-3"
                                       << "10" << qint64(10);
    QTest::newRow("quick break, skip 0") << std::optional<int>(60) << "quick-break-3"
                                         << "0" << qint64(0);
    QTest::newRow("quick break, empty skip: default") << std::optional<int>(60) << "quick-break-3"
                                                      << "" << qint64(45);
    QTest::newRow("skip not a number: default") << none << "quick-break-3"
                                                << "ten" << qint64(45);
}

void TestBreakCountdown::skipLock()
{
    QFETCH(std::optional<int>, storedLock);
    QFETCH(QString, id);
    QFETCH(QString, skip);
    QFETCH(qint64, lock);
    const BreakList stored{record(QStringLiteral("stretch"), storedLock)};
    const QString address = QStringLiteral("/?window=break&id=%1&startTime=%2&skip=%3").arg(id).arg(start).arg(skip);

    const auto setup = BreakScreenSetup::from(BreakPage::fromAddress(address), stored, 45);

    QCOMPARE(setup.lockSeconds, lock);
    // The lock runs from the break's start, not from when the window opened: a lock of 10 s allows
    // skipping at start + 10000 ms.
    QCOMPARE(setup.skipAllowedAt, start + lock * 1000);
}

// The time left is rounded up to whole seconds. With 90 s at 1 ms, 89.999 s are left and shown as
// 01:30; at 30500 ms it is 59.5 s, shown as 01:00. Minutes are not carried into hours, so 7200 s
// reads 120:00.
void TestBreakCountdown::timeText_data()
{
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<QString>("text");
    QTest::newRow("7200 s left") << qint64(7200) << qint64(0) << "120:00";
    QTest::newRow("90 s left") << qint64(90) << qint64(0) << "01:30";
    QTest::newRow("a part second counts whole") << qint64(90) << qint64(1) << "01:30";
    QTest::newRow("just under 60 s") << qint64(90) << qint64(30500) << "01:00";
    QTest::newRow("10 minutes") << qint64(900) << qint64(300000) << "10:00";
    QTest::newRow("last second") << qint64(90) << qint64(89900) << "00:01";
    QTest::newRow("a millisecond left") << qint64(90) << qint64(89999) << "00:01";
}

void TestBreakCountdown::timeText()
{
    QFETCH(qint64, duration);
    QFETCH(qint64, at);
    QFETCH(QString, text);
    Screen screen;
    BreakCountdown& countdown = screen.openBreak(duration);
    QSignalSpy closing(&countdown, &BreakCountdown::closeRequested);

    screen.updateAt(at);

    QVERIFY(countdown.isCounting());
    QCOMPARE(countdown.timeText(), text);
    QCOMPARE(closing.count(), 0);
}

// Steps the clock by the countdown's own interval until it asks to close, noting each new text.
// Rounding up means 00:01 is the last one shown and 00:00 does not appear.
void TestBreakCountdown::lastSecondShownIsOneAndTheEndCloses()
{
    Screen screen;
    BreakCountdown& countdown = screen.openBreak(3);
    QSignalSpy closing(&countdown, &BreakCountdown::closeRequested);
    QStringList shown;
    qint64 at = BreakCountdown::updateIntervalMs;
    // The spy is a list of the signals received, so it stays empty until the close request. The
    // step is added once more after the closing update, which is why the check below takes one
    // interval off to get the moment of closing.
    for (; closing.isEmpty(); at += BreakCountdown::updateIntervalMs) {
        screen.updateAt(at);
        if (shown.isEmpty() || shown.constLast() != countdown.timeText())
            shown << countdown.timeText();
    }

    QCOMPARE(shown, (QStringList{QStringLiteral("00:03"), QStringLiteral("00:02"), QStringLiteral("00:01")}));
    // The first update at or after the end closes, once.
    QCOMPARE(at - BreakCountdown::updateIntervalMs, 3000);
    // A further update after the end must not ask to close a second time.
    screen.updateAt(at);
    QCOMPARE(closing.count(), 1);
}

// Progress follows the rounded seconds, not the milliseconds. At 59500 ms of 60 s one second is
// still left, so 59 of 60 are done and the bar stands at 100 - 100/60, about 98.3.
void TestBreakCountdown::progress_data()
{
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<double>("percent");
    QTest::newRow("start") << qint64(60) << qint64(100) << 0.0;
    QTest::newRow("half") << qint64(60) << qint64(30000) << 50.0;
    QTest::newRow("last second") << qint64(60) << qint64(59500) << 100.0 - 100.0 / 60;
    QTest::newRow("a short break's last second") << qint64(7) << qint64(6500) << 100.0 - 100.0 / 7;
    // A clock set back by 20 s leaves 80 s of a 60 s break, which would come to about -33 percent
    // without the limit.
    QTest::newRow("clock before the start: held at 0") << qint64(60) << qint64(-20000) << 0.0;
}

void TestBreakCountdown::progress()
{
    QFETCH(qint64, duration);
    QFETCH(qint64, at);
    QFETCH(double, percent);
    Screen screen;
    BreakCountdown& countdown = screen.openBreak(duration);

    screen.updateAt(at);

    QCOMPARE(countdown.progress(), percent);
}

// The seconds until skipping are rounded up like the time left: at 59999 ms one millisecond
// remains and reads as 1. Once the moment has passed the count rests at 0 and does not turn
// negative.
void TestBreakCountdown::skipCountdown_data()
{
    QTest::addColumn<qint64>("at");
    QTest::addColumn<qint64>("skipRemaining");
    QTest::addColumn<QString>("text");
    QTest::newRow("at the start") << qint64(100) << qint64(60) << "Skip in 60s";
    QTest::newRow("18 s in") << qint64(18000) << qint64(42) << "Skip in 42s";
    QTest::newRow("just before the lock ends") << qint64(59999) << qint64(1) << "Skip in 1s";
    QTest::newRow("at the skip moment") << qint64(60000) << qint64(0) << "Skip in 0s";
    QTest::newRow("after it") << qint64(90000) << qint64(0) << "Skip in 0s";
}

void TestBreakCountdown::skipCountdown()
{
    QFETCH(qint64, at);
    QFETCH(qint64, skipRemaining);
    QFETCH(QString, text);
    Screen screen;
    BreakCountdown& countdown = screen.openBreak(120, QStringLiteral("60"));

    screen.updateAt(at);

    QCOMPARE(countdown.skipRemaining(), skipRemaining);
    QCOMPARE(countdown.skipText(), text);
}

// Lock and break both end at 60000 ms, and the closing has to win: in each update before it, some
// of the lock must still be left.
void TestBreakCountdown::lockAsLongAsTheBreakNeverAllowsSkipping()
{
    Screen screen;
    BreakCountdown& countdown = screen.openBreak(60, QStringLiteral("60"));
    QSignalSpy closing(&countdown, &BreakCountdown::closeRequested);
    for (qint64 at = BreakCountdown::updateIntervalMs; closing.isEmpty(); at += BreakCountdown::updateIntervalMs) {
        screen.updateAt(at);
        if (closing.isEmpty())
            QVERIFY2(countdown.skipRemaining() > 0, qPrintable(QString::number(at)));
        // Bounds the loop as well as checking the moment: if no close request came, this would end
        // the test instead of letting it run on forever.
        QVERIFY(at <= 60000);
    }
    QVERIFY(!countdown.isRunning());
}

// Escape, Return and Enter skip the break once the lock is over, and the moment itself counts as
// over. Other keys do nothing even then, so typing meant for another window does not close the
// break.
void TestBreakCountdown::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Escape 10 s into a 60 s lock") << int(Qt::Key_Escape) << "60" << qint64(10000) << false;
    QTest::newRow("Escape a millisecond early") << int(Qt::Key_Escape) << "60" << qint64(59999) << false;
    QTest::newRow("Escape at the skip moment") << int(Qt::Key_Escape) << "60" << qint64(60000) << true;
    QTest::newRow("Return after it") << int(Qt::Key_Return) << "60" << qint64(61000) << true;
    QTest::newRow("Enter after it") << int(Qt::Key_Enter) << "60" << qint64(61000) << true;
    QTest::newRow("Enter before it") << int(Qt::Key_Enter) << "60" << qint64(30000) << false;
    QTest::newRow("Space after it") << int(Qt::Key_Space) << "60" << qint64(61000) << false;
    QTest::newRow("a letter after it") << int(Qt::Key_A) << "60" << qint64(61000) << false;
    QTest::newRow("lock 0: Escape at once") << int(Qt::Key_Escape) << "0" << qint64(0) << true;
}

void TestBreakCountdown::keys()
{
    QFETCH(int, key);
    QFETCH(QString, skip);
    QFETCH(qint64, at);
    QFETCH(bool, closes);
    Screen screen;
    BreakCountdown& countdown = screen.openBreak(120, skip);
    QSignalSpy closing(&countdown, &BreakCountdown::closeRequested);
    // The clock moves without an update(), so handleKey has to judge by the current time. An
    // answer taken from the last update would still see the break's start.
    screen.clock.setNowMs(start + at);

    QCOMPARE(countdown.handleKey(key), closes);
    QCOMPARE(closing.count(), closes ? 1 : 0);
}

void TestBreakCountdown::keysReadTheRecordsAgain()
{
    // No skip parameter is given below, so the lock can come from the record alone.
    Screen screen({record(QStringLiteral("stretch"), 60)});
    BreakCountdown& countdown = screen.openBreak(120, QString(), QStringLiteral("stretch"));
    screen.updateAt(10000);
    QVERIFY(!countdown.handleKey(Qt::Key_Escape));

    // The clock stays at 10 s. The shorter lock of 5 s has therefore already run out, and the next
    // key press has to find that out without an update or a reopened window.
    screen.breakStore.updateBreak(QStringLiteral("stretch"), {{QStringLiteral("skipAfterSeconds"), 5}});

    QVERIFY(countdown.handleKey(Qt::Key_Escape));
}

void TestBreakCountdown::withoutBothTimesNothingCounts_data()
{
    QTest::addColumn<QString>("times");
    // The lock then runs from the start when there is one, else from 0, long past.
    QTest::addColumn<bool>("escapeCloses");
    // With no start the lock of 60 s runs from 0 and ended long ago, so Escape closes. In the row
    // with a start it ends at start + 60000, and the key pressed at start + 30000 is refused.
    QTest::newRow("neither") << "" << true;
    QTest::newRow("no start") << QStringLiteral("&endTime=%1").arg(start + 60000) << true;
    QTest::newRow("empty start") << QStringLiteral("&startTime=&endTime=%1").arg(start + 60000) << true;
    QTest::newRow("no end") << QStringLiteral("&startTime=%1").arg(start) << false;
}

void TestBreakCountdown::withoutBothTimesNothingCounts()
{
    QFETCH(QString, times);
    QFETCH(bool, escapeCloses);
    Screen screen;
    // Has to be set up before open(), which gives the warning. QtTest also fails the test if the
    // message does not come, so this line checks the warning too.
    QTest::ignoreMessage(QtWarningMsg,
                         "The break window has no start or end time: it counts nothing and stays until skipped");
    BreakCountdown& countdown = screen.open(QStringLiteral("/?window=break&id=x&skip=60") + times);
    QSignalSpy closing(&countdown, &BreakCountdown::closeRequested);

    QVERIFY(!countdown.isRunning());
    // This is a minute past the end time that two of the rows give. Without a start, even a passed
    // end must not close the window.
    screen.updateAt(120000);
    QVERIFY(!countdown.isCounting());
    QCOMPARE(closing.count(), 0);
    // The clock goes back to 30 s, inside the lock of the row that has a start, so that the rows
    // can differ in what Escape does.
    screen.clock.setNowMs(start + 30000);
    QCOMPARE(countdown.handleKey(Qt::Key_Escape), escapeCloses);
}

void TestBreakCountdown::extremeTimesAndLocksHoldAtTheEnds_data()
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    constexpr qint64 bottom = std::numeric_limits<qint64>::min();
    QTest::addColumn<qint64>("startTime");
    QTest::addColumn<qint64>("endTime");
    QTest::addColumn<QString>("skip");
    QTest::addColumn<qint64>("skipAllowedAt");
    QTest::addColumn<bool>("escapeCloses"); // a second after the break's own start

    // Turning this lock into milliseconds overflows and is held at the top, and adding the start
    // keeps it there. The skip moment is then never reached in practice.
    QTest::newRow("a lock near 2^63 seconds") << start << start + 60'000 << "9223372036854775807" << top << false;
    // The lock is held at the bottom instead. Adding a positive start stays in range, so the sum
    // is exact and lies far in the past, and Escape closes.
    QTest::newRow("a lock near -2^63 seconds")
        << start << start + 60'000 << "-9223372036854775808" << bottom + start << true;
    // The break's length does not fit in a qint64 here, which is what the progress check is for.
    // The skip moment is ordinary arithmetic near the bottom and long past on the clock.
    QTest::newRow("from -2^63 to 2^63 - 1") << bottom << top << "60" << bottom + 60'000 << true;
    // The start is already at the top, so the lock adds nothing and the skip moment stays there.
    // The end lies before the start, yet the countdown still runs towards it.
    QTest::newRow("starting at 2^63 - 1") << top << start + 60'000 << "60" << top << false;
}

void TestBreakCountdown::extremeTimesAndLocksHoldAtTheEnds()
{
    QFETCH(qint64, startTime);
    QFETCH(qint64, endTime);
    QFETCH(QString, skip);
    QFETCH(qint64, skipAllowedAt);
    QFETCH(bool, escapeCloses);
    const QString address =
        QStringLiteral("/?window=break&id=x&startTime=%1&endTime=%2&skip=%3").arg(startTime).arg(endTime).arg(skip);
    Screen screen;
    BreakCountdown& countdown = screen.open(address);

    // Checks the computed moment on its own, so a failure here points to the setup's arithmetic
    // and not to how the countdown uses it.
    QCOMPARE(BreakScreenSetup::from(BreakPage::fromAddress(address), {}, 60).skipAllowedAt, skipAllowedAt);
    screen.updateAt(1000);
    QVERIFY(countdown.isCounting());
    // With such times a wrapped difference or a division by a length of zero could leave the
    // range, so the limits are checked rather than an exact value.
    QVERIFY(countdown.progress() >= 0 && countdown.progress() <= 100);
    QCOMPARE(countdown.handleKey(Qt::Key_Escape), escapeCloses);
}

QTEST_GUILESS_MAIN(TestBreakCountdown)
#include "tst_breakcountdown.moc"
