// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "HistoryLock.h"
#include "SampleEvents.h"
#include "history/BreakHistory.h"
#include "history/HistoryDatabase.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// In milliseconds: 86,400,000, which still fits the int arithmetic on the right. As a qint64 it
// also widens products such as 365 * day, which an int could not hold.
constexpr qint64 day = 24 * 3600 * 1000;

} // namespace

// The tests record events through a BreakHistory and look at the outcome from two sides: `fetched`
// asks the service itself, while `onDisk` opens the file with a HistoryDatabase of its own. Writes
// and answers arrive later than the calls that cause them, so a test waits for a signal or an
// answer, flushes, or destroys the service before it checks.
class TestBreakHistory : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and again before each data row, so no row sees
    // files left by another.
    void init();

    void recordedEventsComeBackInOrder();
    void beforeTheRecentDaysOnlyDueBreaksAreRead();
    void eventsRecordedWhileOffAreDropped();
    void changedFollowsAWriteThatLanded();
    void deletingRemovesTheFileAndTheNextEventBeginsANewOne();
    void destroyingTheServiceWritesEveryQueuedEvent();
    void aWriteRefusedWhileTheFileIsHeldIsWrittenWithTheNextEvent_data();
    void aWriteRefusedWhileTheFileIsHeldIsWrittenWithTheNextEvent();
    void onlyAnEventMakesTheFile_data();
    void onlyAnEventMakesTheFile();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("restova_history.sqlite3")); }
    // What the service answers for [from, to), waited for; the whole of every row from `recentFrom` on.
    HistoryEvents fetched(BreakHistory& history, qint64 from, qint64 to, std::optional<qint64> recentFrom = {});
    // The file as another reader sees it.
    HistoryEvents onDisk() const;

    // Set by init(), so path() may only be used from then on. Replacing it deletes the directory
    // of the previous test, whose local service is gone by then.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakeClock m_clock;
};

void TestBreakHistory::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_clock.setNowMs(FakeClock::defaultStart);
}

HistoryEvents TestBreakHistory::fetched(BreakHistory& history, qint64 from, qint64 to, std::optional<qint64> recentFrom)
{
    // Stays unset until the callback runs, which tells a missing answer from an answer with no
    // events.
    std::optional<HistoryEvents> answer;
    // Without `recentFrom` the recent part begins at `from`, so the whole range comes back with
    // every field filled.
    history.fetch({from, recentFrom.value_or(from), to}, this,
                  [&answer](const HistoryEvents& events) { answer = events; });
    // Waiting this way keeps the event loop running, which lets the answer be delivered to this
    // thread.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        QTest::qFail("no answer came", __FILE__, __LINE__);
    return answer.value_or(HistoryEvents());
}

HistoryEvents TestBreakHistory::onDisk() const
{
    HistoryDatabase database(path());
    HistoryEvents events;
    // The file must be open before its events are read; a failure of either step fails the test
    // instead of passing for an empty history.
    if (!database.open(m_clock.nowMs()) ||
        !database.forEachEvent([&events](const HistoryEvent& event) { events.append(event); }))
        QTest::qFail("the history could not be read", __FILE__, __LINE__);
    return events;
}

void TestBreakHistory::recordedEventsComeBackInOrder()
{
    const qint64 now = m_clock.nowMs();
    BreakHistory history(path(), m_clock);
    const HistoryEvent first = breakAt(now - 3 * day, QStringLiteral("first"));
    const HistoryEvent second = breakAt(now - day, QStringLiteral("second"));
    const HistoryEvent alsoSecond = breakAt(now - day, QStringLiteral("also second"));
    // Starts exactly at the end of the range asked for below. The range is half open, so this
    // event must be missing from the answer.
    const HistoryEvent outside = breakAt(now, QStringLiteral("outside"));
    // Recorded out of order on purpose: the answer is sorted by start, and the two events with the
    // same start keep the order in which they were recorded.
    for (const HistoryEvent& event : {second, outside, first, alsoSecond})
        history.record(event);

    // No flush comes first: a fetch has to include the events recorded before it.
    QCOMPARE(fetched(history, now - 7 * day, now), HistoryEvents({first, second, alsoSecond}));
}

void TestBreakHistory::beforeTheRecentDaysOnlyDueBreaksAreRead()
{
    const qint64 now = m_clock.nowMs();
    BreakHistory history(path(), m_clock);
    HistoryEvent oldBreak = breakAt(now - 40 * day, QStringLiteral("old"));
    oldBreak.quick = true;
    HistoryEvent oldNatural = breakAt(now - 39 * day, QStringLiteral("away"));
    oldNatural.kind = HistoryEvent::Kind::NaturalBreak;
    // breakAt() sets an outcome, which only the due break is meant to carry here.
    oldNatural.outcome.reset();
    HistoryEvent oldPostpone = breakAt(now - 38 * day, QStringLiteral("put off"));
    oldPostpone.kind = HistoryEvent::Kind::Postponed;
    oldPostpone.outcome.reset();
    oldPostpone.reason = HistoryEvent::Reason::Tray;
    // Only the start moves. The planned and actual ends stay 38 days back, and the comparison
    // expects them to come back just as they were recorded.
    HistoryEvent recentPostpone = oldPostpone;
    recentPostpone.startedAt = now - day;
    for (const HistoryEvent& event : {oldBreak, oldNatural, oldPostpone, recentPostpone})
        history.record(event);

    // What a day's tally needs, and nothing else.
    const auto tallyOf = [](const HistoryEvent& event) {
        // The fields not copied keep their defaults, so the comparison also fails if the service
        // fills in a name, an end or the seconds shown for an old event.
        HistoryEvent tally;
        tally.kind = event.kind;
        tally.quick = event.quick;
        tally.startedAt = event.startedAt;
        tally.outcome = event.outcome;
        return tally;
    };
    // The recent part begins 30 days back. The events 40 and 39 days old come back as tallies, the
    // postponement 38 days old is left out, and the one from yesterday comes back whole.
    QCOMPARE(fetched(history, now - 365 * day, now, now - 30 * day),
             HistoryEvents({tallyOf(oldBreak), tallyOf(oldNatural), recentPostpone}));
}

void TestBreakHistory::eventsRecordedWhileOffAreDropped()
{
    const qint64 now = m_clock.nowMs();
    BreakHistory history(path(), m_clock);
    history.record(breakAt(now - 3000, QStringLiteral("before")));
    // Switching off affects only later calls to record(): "before" must still come back, though
    // nothing waited for it to be written.
    history.setRecording(false);
    QVERIFY(!history.isRecording());
    history.record(breakAt(now - 2000, QStringLiteral("while off")));
    history.setRecording(true);
    history.record(breakAt(now - 1000, QStringLiteral("after")));

    QCOMPARE(fetched(history, 0, now), HistoryEvents({breakAt(now - 3000, QStringLiteral("before")),
                                                      breakAt(now - 1000, QStringLiteral("after"))}));
}

void TestBreakHistory::changedFollowsAWriteThatLanded()
{
    BreakHistory history(path(), m_clock);
    QList<HistoryEvents> seenAtEachChange;
    // The file is read inside the slot, so an event missing from this list would mean the signal
    // came before its write was visible to another reader.
    connect(&history, &BreakHistory::changed, this, [&] { seenAtEachChange.append(onDisk()); });

    // The event dropped while recording is off must not cause a signal either, or the count below
    // would reach two.
    history.setRecording(false);
    history.record(breakAt(m_clock.nowMs() - 2000));
    history.setRecording(true);
    const HistoryEvent event = breakAt(m_clock.nowMs() - 1000);
    history.record(event);

    QTRY_COMPARE(seenAtEachChange.size(), 1);
    QCOMPARE(seenAtEachChange.first(), HistoryEvents{event});
    // Gives a late second signal the chance to arrive before the count is checked again.
    history.flush();
    QCoreApplication::processEvents();
    QCOMPARE(seenAtEachChange.size(), 1);
}

void TestBreakHistory::deletingRemovesTheFileAndTheNextEventBeginsANewOne()
{
    const qint64 now = m_clock.nowMs();
    BreakHistory history(path(), m_clock);
    QSignalSpy changed(&history, &BreakHistory::changed);
    history.record(breakAt(now - 2000, QStringLiteral("old")));
    // Waits until the first write has landed, so that there are files to delete.
    QTRY_COMPARE(changed.size(), 1);
    QVERIFY(QFile::exists(path()));
    // SQLite keeps this write-ahead log beside the database while a connection is open in WAL
    // mode; deleting has to remove it too.
    QVERIFY(QFile::exists(path() + QStringLiteral("-wal")));

    std::optional<bool> deleted;
    history.deleteHistory(this, [&deleted](bool done) { deleted = done; });
    QTRY_VERIFY(deleted.has_value());
    QVERIFY(*deleted);
    // Nothing may be left in the directory, neither the database nor a file SQLite keeps beside
    // it.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // Deleting changes the history as well, so it is announced like a write.
    QTRY_COMPARE(changed.size(), 2);

    const HistoryEvent next = breakAt(now - 1000, QStringLiteral("new"));
    history.record(next);
    history.flush();
    QVERIFY(QFile::exists(path()));
    QCOMPARE(fetched(history, 0, now), HistoryEvents{next});
}

void TestBreakHistory::destroyingTheServiceWritesEveryQueuedEvent()
{
    const qint64 now = m_clock.nowMs();
    HistoryEvents recorded;
    {
        // The service lives only in this block. There is no flush, so its destructor has to finish
        // the writing before onDisk() reads.
        BreakHistory history(path(), m_clock);
        for (int i = 0; i < 500; ++i) {
            // One second apart, from a day ago to 499 seconds later, so the order on disk can be
            // checked along with the count.
            recorded.append(breakAt(now - day + i * 1000, QStringLiteral("Break %1").arg(i)));
            history.record(recorded.last());
        }
    }
    QCOMPARE(onDisk(), recorded);
}

void TestBreakHistory::aWriteRefusedWhileTheFileIsHeldIsWrittenWithTheNextEvent_data()
{
    QTest::addColumn<HistoryLock::Kind>("lock");

    // The first lock also keeps readers out; the second lets the service read but not write.
    QTest::newRow("held exclusively") << HistoryLock::Kind::Exclusive;
    QTest::newRow("held for writing") << HistoryLock::Kind::Write;
}

void TestBreakHistory::aWriteRefusedWhileTheFileIsHeldIsWrittenWithTheNextEvent()
{
    QFETCH(HistoryLock::Kind, lock);
    const qint64 now = m_clock.nowMs();
    const HistoryEvent earlier = breakAt(now - 3000, QStringLiteral("earlier"));
    const HistoryEvent refused = breakAt(now - 2000, QStringLiteral("refused"));
    const HistoryEvent next = breakAt(now - 1000, QStringLiteral("next"));
    {
        // Creates the file with one event. The block closes this connection before the other
        // process takes its lock.
        HistoryDatabase database(path());
        QVERIFY(database.insert(earlier, now));
    }
    BreakHistory history(path(), m_clock);
    QSignalSpy changed(&history, &BreakHistory::changed);
    HistoryLock holder(path(), lock);
    QVERIFY(holder.isHeld());

    history.record(refused);
    history.flush();
    // The holder still runs after the flush, so the write was tried against a file that was held
    // all along.
    QVERIFY(holder.isHeld());
    QCoreApplication::processEvents();
    // A refused write changes nothing on disk and must not be announced.
    QCOMPARE(changed.size(), 0);

    holder.release();
    history.record(next);
    // Both waiting events land together: one signal, then all three events in the file.
    QTRY_COMPARE(changed.size(), 1);
    QCOMPARE(onDisk(), HistoryEvents({earlier, refused, next}));
    // A file that is merely held must not be set aside as a corrupt one.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files), QStringList());
}

void TestBreakHistory::onlyAnEventMakesTheFile_data()
{
    QTest::addColumn<bool>("firstAQuestion");

    QTest::newRow("first an event") << false;
    // As the Statistics page asks after the user deleted the history: it stays deleted.
    QTest::newRow("first a question") << true;
}

void TestBreakHistory::onlyAnEventMakesTheFile()
{
    QFETCH(bool, firstAQuestion);
    // The folder does not exist yet either, so the checks cover its creation along with that of
    // the file.
    const QString nested = m_dir->filePath(QStringLiteral("app.restova.Restova/restova_history.sqlite3"));
    BreakHistory history(nested, m_clock);
    history.setRecording(false);
    history.record(breakAt(m_clock.nowMs()));
    history.setRecording(true);
    history.flush();
    QCoreApplication::processEvents();
    // Directories and hidden entries count too, so even an empty folder made for a dropped event
    // would show.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    if (firstAQuestion) {
        // Asking about a missing history gives an empty answer and must not create the file as a
        // side effect.
        QCOMPARE(fetched(history, 0, m_clock.nowMs()), HistoryEvents());
        QVERIFY(!QFile::exists(nested));
    } else {
        history.record(breakAt(m_clock.nowMs()));
        history.flush();
        QVERIFY(QFile::exists(nested));
    }
}

QTEST_GUILESS_MAIN(TestBreakHistory)
#include "tst_breakhistory.moc"
