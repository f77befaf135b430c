// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryLock.h"
#include "SampleEvents.h"
#include "SqlFile.h"
#include "history/HistoryDatabase.h"
#include "history/HistorySchema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;
using Reason = HistoryEvent::Reason;

namespace {

// 2026-03-02 10:00:00 UTC.
constexpr qint64 now = 1772445600000;
// Milliseconds, and a qint64, so products such as 3 * 366 * day are worked out in 64 bits. As an
// int, 1098 days of milliseconds would overflow.
constexpr qint64 day = 24 * 3600 * 1000;

// Built in UTC, so the moments the tests expect do not shift with the time zone of the machine
// that runs them.
qint64 utc(int year, int month, int dayOfMonth, int hour)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0), QTimeZone::utc()).toMSecsSinceEpoch();
}

// The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky, so a
// stray special bit also fails a comparison with 0600. A file that cannot be examined gives -1,
// which equals no mode.
int modeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// A missing file and an empty one both read as an empty array. The damage test relies on that to
// tell whether a journal lies beside the history.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncating matters when the new content is shorter than the old, which would otherwise leave its
// tail behind. A failed check returns from this helper only: the test is marked failed, but its
// caller runs on.
void writeContent(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), content.size());
}

// The bytes come from the caller's generator, so a fixed seed yields the same damage on each run.
// The array may start uninitialized because the loop writes each byte.
QByteArray randomBytes(QRandomGenerator& random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// The pages a write-ahead journal's committed transactions hold, the newest image of each: its frames are a
// 24-byte header (page number, then the file's size in pages on a commit) and the page.
QMap<quint32, QByteArray> committedPages(const QByteArray& journal)
{
    QMap<quint32, QByteArray> committed;
    QMap<quint32, QByteArray> uncommitted;
    // The journal opens with a 32-byte header. Anything shorter has no frame to read, and reading
    // the page size from it could run past the end.
    if (journal.size() < 32)
        return committed;
    // The numbers in the journal's headers are big-endian whatever the machine, so they are
    // converted and not simply copied.
    const auto number = [&journal](qsizetype at) { return qFromBigEndian<quint32>(journal.constData() + at); };
    const qsizetype pageSize = number(8);
    // With pages of 4096 bytes the frames start at 32, 4152, 8272 and so on. The condition asks
    // for a whole frame, so one cut short at the end of the journal is ignored.
    for (qsizetype at = 32; at + 24 + pageSize <= journal.size(); at += 24 + pageSize) {
        // Inserting under a page number already present replaces the older image, so the last one
        // written in a transaction wins.
        uncommitted.insert(number(at), journal.mid(at + 24, pageSize));
        if (number(at + 4) != 0) {
            // A commit makes the pages gathered since the previous commit count, over any earlier
            // image of the same page. They are then cleared so the next transaction starts with
            // none.
            committed.insert(uncommitted);
            uncommitted.clear();
        }
    }
    // Frames after the last commit stay behind in the uncommitted map and are dropped, as SQLite
    // itself would ignore them.
    return committed;
}

// Reads through the same public call the program would use, in the order the database delivers.
// qFail marks the test failed without leaving the function, so after a failed read the caller
// still gets the events delivered up to then.
HistoryEvents everything(HistoryDatabase& database)
{
    HistoryEvents events;
    if (!database.forEachEvent([&events](const HistoryEvent& event) { events.append(event); }))
        QTest::qFail("the history could not be read", __FILE__, __LINE__);
    return events;
}

// Holds the process's file size limit at `bytes` while it lives: the kernel then refuses to grow any file past
// it, as it refuses a write on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        // Ignored before the limit is lowered: by default SIGXFSZ ends the process, while with the
        // signal ignored the write just fails with an error that SQLite can report.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit keeps its value, because a process
        // without privileges could not raise it again afterwards.
        const rlimit limited{bytes, m_before.rlim_max};
        if (setrlimit(RLIMIT_FSIZE, &limited) != 0)
            QTest::qFail("the file size limit could not be set", __FILE__, __LINE__);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the signal's handler does, so at no point can a write meet
        // the lowered limit with the default, fatal handling in force.
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would put the old limit back when it died, while the first object was still meant to
    // hold the lower one.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = nullptr;
};

// The ways the damage test spoils a file. RandomBytes and Text replace the whole content,
// CutInHalf keeps an intact beginning, and TableOverwritten leaves the header and schema page
// readable, so only a look at the table's own page can reveal it.
enum class Damage { RandomBytes, Text, CutInHalf, TableOverwritten };

} // namespace

// Lets the enum travel through a test's data columns. It stands outside the unnamed namespace
// because the macro specializes a template of the global one.
Q_DECLARE_METATYPE(Damage)

class TestHistoryDatabase : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each of its data rows, so no
    // row sees a file another one left.
    void init();

    void aNewFileIsPrivateInWalAtTheLatestVersion();
    void anEarlierVersionIsBroughtForward_data();
    void anEarlierVersionIsBroughtForward();
    void aFailedStepLeavesTheVersionBefore();
    void aNewerFileIsLeftUntouched();
    void everyEventRoundTrips_data();
    void everyEventRoundTrips();
    void eventsBetweenReadsFromToInOrder();
    void openingDropsRowsOlderThanTwoYears_data();
    void openingDropsRowsOlderThanTwoYears();
    void aClockSetFarAheadDropsNothingTheNewestRowKeeps();
    void aDamagedFileIsMovedAsideAndANewOneBegun_data();
    void aDamagedFileIsMovedAsideAndANewOneBegun();
    void aCheckThatCannotRunLeavesTheFileAsItIs();
    void aFileHeldByAnotherProcessIsLeftAsItIs_data();
    void aFileHeldByAnotherProcessIsLeftAsItIs();
    void aWriteRefusedForWantOfRoomLosesNothing();

private:
    QString path() const { return m_dir->filePath(QStringLiteral("restova_history.sqlite3")); }
    // The pattern also matches what was moved aside along with the file, such as a name ending in
    // -wal, so the list can hold more than one entry for a single damaged history.
    QStringList movedAside() const
    {
        return QDir(m_dir->path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
    }
    // A file of `rows` breaks, one a minute before `now`, closed.
    HistoryEvents writeRows(int rows);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestHistoryDatabase::init()
{
    // The new directory is made before the old one is let go, and letting it go deletes it with
    // the files in it.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

HistoryEvents TestHistoryDatabase::writeRows(int rows)
{
    // Never opened explicitly: the first insert has to open the file by itself. The connection
    // ends with this function, so callers get a file that nothing here still holds.
    HistoryDatabase database(path());
    HistoryEvents written;
    for (int row = 0; row < rows; ++row) {
        // For 20 rows the first break starts 20 minutes before `now` and the last one minute
        // before it, so the rows are already in the order they are read back.
        written.append(breakAt(now - qint64(rows - row) * 60'000, QStringLiteral("Break %1").arg(row)));
        if (!database.insert(written.last(), now))
            QTest::qFail("a row was not written", __FILE__, __LINE__);
    }
    return written;
}

void TestHistoryDatabase::aNewFileIsPrivateInWalAtTheLatestVersion()
{
    // With no mask at all, only the program itself can keep others out.
    const mode_t mask = umask(0);
    // The directory in between does not exist yet, so opening has to create it as well as the
    // file.
    const QString nested = m_dir->filePath(QStringLiteral("app.restova.Restova/restova_history.sqlite3"));
    HistoryDatabase database(nested);
    // The results are kept and checked only after the mask is put back. A failing QVERIFY returns
    // at once and would leave the whole process, and the tests after this one, with no mask.
    const bool opened = database.open(now);
    const bool inserted = database.insert(breakAt(now), now);
    umask(mask);
    QVERIFY(opened);
    QVERIFY(inserted);

    QCOMPARE(modeOf(nested), 0600);
    // SQLite keeps these two files while a connection in WAL mode is open, so they have to be
    // examined before `database` closes. They hold the same rows as the main file and must be just
    // as private.
    for (const char* journal : {"-wal", "-shm"}) {
        QVERIFY2(QFile::exists(nested + QLatin1String(journal)), journal);
        QCOMPARE(modeOf(nested + QLatin1String(journal)), 0600);
    }
    SqlFile file(nested);
    QCOMPARE(file.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    QCOMPARE(file.value(QStringLiteral("PRAGMA user_version")).toInt(), HistorySchema::latestVersion);
}

void TestHistoryDatabase::anEarlierVersionIsBroughtForward_data()
{
    QTest::addColumn<int>("version");
    // Rows written by that version's own tables, and the events they read as today.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<HistoryEvents>("expected");

    QTest::newRow("version 0, an empty file") << 0 << QStringList() << HistoryEvents();
    // Raising the latest version stops this test from compiling, which makes whoever adds a schema
    // step look at the rows above.
    static_assert(HistorySchema::latestVersion == 1,
                  "add a row for a file stopped at each earlier version, with rows of its tables");
}

void TestHistoryDatabase::anEarlierVersionIsBroughtForward()
{
    QFETCH(int, version);
    QFETCH(QStringList, rows);
    QFETCH(HistoryEvents, expected);
    {
        // The inner block closes this connection before HistoryDatabase opens the file, so the
        // upgrade meets a file at rest.
        SqlFile file(path());
        QSqlDatabase database = file.database();
        // Brings the file up to the given version and no further. Version 0 asks for no step at
        // all, so the check rules out failure and leaves open which other result comes back; the
        // next line confirms where the file stands.
        QVERIFY(HistorySchema::migrate(database, version) != HistorySchema::Migration::Failed);
        QCOMPARE(HistorySchema::versionOf(database), version);
        for (const QString& row : std::as_const(rows))
            file.exec(row);
    }

    HistoryDatabase database(path());
    QVERIFY(database.open(now));
    QCOMPARE(everything(database), expected);
    // A write after the upgrade shows that the tables are usable, and not only that the version
    // number was raised.
    QVERIFY(database.insert(breakAt(now), now));
    database.close();
    QCOMPARE(SqlFile(path()).value(QStringLiteral("PRAGMA user_version")).toInt(), HistorySchema::latestVersion);
}

void TestHistoryDatabase::aFailedStepLeavesTheVersionBefore()
{
    // Another program's file at version 0 whose index name the first step also wants: the step's table is made,
    // then its index fails.
    {
        SqlFile file(path());
        file.exec(QStringLiteral("CREATE TABLE notes (text TEXT)"));
        file.exec(QStringLiteral("CREATE INDEX events_by_start ON notes (text)"));
        file.exec(QStringLiteral("INSERT INTO notes VALUES ('keep me')"));
        QSqlDatabase database = file.database();
        // Called without a target version, so it tries the steps up to the latest one.
        QCOMPARE(HistorySchema::migrate(database), HistorySchema::Migration::Failed);
        QCOMPARE(HistorySchema::versionOf(database), 0);
        // The step made this table before its index failed. Finding none shows that the whole step
        // was undone, not just that the version stayed at 0.
        QCOMPARE(file.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'events'")).toInt(), 0);
    }

    HistoryDatabase database(path());
    // A failed step refuses the file but is no sign of damage. It must stay in place under its own
    // name, with the other program's row still in it.
    QVERIFY(!database.open(now));
    QVERIFY(movedAside().isEmpty());
    SqlFile file(path());
    QCOMPARE(file.value(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    QCOMPARE(file.value(QStringLiteral("SELECT text FROM notes")).toString(), QStringLiteral("keep me"));
}

void TestHistoryDatabase::aNewerFileIsLeftUntouched()
{
    // Three years before `now`: a row the pruning would drop if it ran.
    const qint64 old = now - 3 * 366 * day;
    {
        HistoryDatabase database(path());
        // The old moment is passed as the current time, so the opening that this insert brings
        // about has no reason to prune the row. Passing `now` here could drop the very row the
        // test watches.
        QVERIFY(database.insert(breakAt(old), old));
        QVERIFY(database.insert(breakAt(now - 60'000), old));
    }
    const int newer = HistorySchema::latestVersion + 1;
    // The temporary SqlFile closes at the end of this statement, before the history is opened
    // again.
    SqlFile(path()).exec(QStringLiteral("PRAGMA user_version = %1").arg(newer));

    // Must be set up before the open that logs it. Qt Test also fails the test if the announced
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[History\\] .*newer Restova")));
    HistoryDatabase database(path());
    QVERIFY(!database.open(now));
    // After a refused open, an insert must not get in by opening the file on its own, as it does
    // in writeRows.
    QVERIFY(!database.insert(breakAt(now), now));
    database.close();

    QVERIFY(movedAside().isEmpty());
    SqlFile file(path());
    QCOMPARE(file.value(QStringLiteral("PRAGMA user_version")).toInt(), newer);
    // Both rows are still there, the three-year-old one included, so the refusal came before any
    // pruning.
    QCOMPARE(file.column(QStringLiteral("SELECT started_at FROM events ORDER BY started_at")),
             QVariantList({old, now - 60'000}));
}

void TestHistoryDatabase::everyEventRoundTrips_data()
{
    QTest::addColumn<HistoryEvent>("event");

    // Sets the optional fields too, with a name that mixes quotes, a dash and Japanese text, so a
    // fault in encoding or quoting shows up in the comparison.
    const auto full = [](Kind kind) {
        HistoryEvent event;
        event.kind = kind;
        event.scheduleId = QStringLiteral("stretch-break");
        event.scheduleName = QStringLiteral("Stretch \u2019n\u2019 \"walk\" \u2014 \u76ee\u3092\u4f11\u3081\u308b");
        event.quick = true;
        event.startedAt = now - day;
        event.plannedEndAt = now - day + 180'000;
        // Far past 2038, which a 32-bit column would not hold.
        event.endedAt = utc(2100, 1, 1, 0);
        event.outcome = Outcome::Skipped;
        event.reason = Reason::Call;
        event.secondsShown = 97;
        event.times = 7;
        return event;
    };
    const auto bare = [](Kind kind) {
        HistoryEvent event;
        event.kind = kind;
        event.scheduleId = QStringLiteral("eye-rest");
        event.scheduleName = QStringLiteral("Eye Rest");
        event.startedAt = now - 2 * day;
        return event;
    };
    for (const auto& [kind, name] : {std::pair{Kind::Break, "break"}, std::pair{Kind::Postponed, "postponed"},
                                     std::pair{Kind::NaturalBreak, "natural"}, std::pair{Kind::Held, "held"}}) {
        QTest::addRow("%s, every field", name) << full(kind);
        QTest::addRow("%s, no optional field", name) << bare(kind);
    }
    // Zero is a value, not an absence; texts left unset are null, as in a default event.
    HistoryEvent zeros = bare(Kind::Break);
    zeros.plannedEndAt = 0;
    zeros.endedAt = 0;
    zeros.secondsShown = 0;
    zeros.times = 0;
    zeros.scheduleId = QString();
    zeros.scheduleName = QString();
    QTest::newRow("zeros and unset texts") << zeros;
    // Every stored word, each one through the table's own checks.
    for (Outcome outcome :
         {Outcome::Completed, Outcome::Skipped, Outcome::Quit, Outcome::Restored, Outcome::Interrupted}) {
        HistoryEvent event = bare(Kind::Break);
        event.outcome = outcome;
        QTest::addRow("outcome %s", qPrintable(HistoryEvent::outcomeText(outcome))) << event;
    }
    for (Reason reason :
         {Reason::Notice, Reason::Tray, Reason::Idle, Reason::Locked, Reason::FullscreenApp, Reason::Call}) {
        HistoryEvent event = bare(Kind::Held);
        event.reason = reason;
        QTest::addRow("reason %s", qPrintable(HistoryEvent::reasonText(reason))) << event;
    }
}

void TestHistoryDatabase::everyEventRoundTrips()
{
    QFETCH(HistoryEvent, event);
    {
        HistoryDatabase database(path());
        QVERIFY(database.insert(event, now));
        // The end of the range is exclusive, so one millisecond past the start is the narrowest
        // range that still holds the event.
        QCOMPARE(database.eventsBetween(event.startedAt, event.startedAt + 1), HistoryEvents{event});
    }
    // A second connection, made after the first has closed, reads what reached the file and not
    // what the first one may still have held in memory.
    HistoryDatabase reopened(path());
    QVERIFY(reopened.open(now));
    QCOMPARE(everything(reopened), HistoryEvents{event});
}

void TestHistoryDatabase::eventsBetweenReadsFromToInOrder()
{
    const qint64 from = now - 7 * day;
    const qint64 to = now - day;
    // Written out of order; two start at the same moment.
    const HistoryEvent atTo = breakAt(to, QStringLiteral("at to"));
    const HistoryEvent before = breakAt(from - 1, QStringLiteral("before"));
    const HistoryEvent lastIn = breakAt(to - 1, QStringLiteral("last in"));
    const HistoryEvent firstAtFrom = breakAt(from, QStringLiteral("first at from"));
    const HistoryEvent secondAtFrom = breakAt(from, QStringLiteral("second at from"));
    const HistoryEvent middle = breakAt(from + 3 * day, QStringLiteral("middle"));
    HistoryDatabase database(path());
    // The two events that share a start are inserted first, then second. Their start cannot order
    // them, so the expected lists below fix the order of insertion as the tie-break.
    for (const HistoryEvent& event : {atTo, before, lastIn, firstAtFrom, secondAtFrom, middle})
        QVERIFY(database.insert(event, now));

    // The start of the range is included and its end is not: the events at `from` and at `to - 1`
    // are in, those at `from - 1` and at `to` are out.
    QCOMPARE(database.eventsBetween(from, to), HistoryEvents({firstAtFrom, secondAtFrom, middle, lastIn}));
    QCOMPARE(database.eventsBetween(from, from), HistoryEvents());
    QCOMPARE(database.eventsBetween(to, to + 1), HistoryEvents{atTo});
    QCOMPARE(everything(database), HistoryEvents({before, firstAtFrom, secondAtFrom, middle, lastIn, atTo}));
}

void TestHistoryDatabase::openingDropsRowsOlderThanTwoYears_data()
{
    QTest::addColumn<qint64>("openedAt");
    QTest::addColumn<qint64>("cutoff");

    // Far from today's real date on either side, so a reading of the real clock shows.
    QTest::newRow("in the past") << utc(2012, 1, 1, 0) << utc(2010, 1, 1, 0);
    QTest::newRow("in the future") << utc(2040, 6, 1, 12) << utc(2038, 6, 1, 12);
    // Two years before a 29 February is 28 February.
    QTest::newRow("on a leap day") << utc(2028, 2, 29, 12) << utc(2026, 2, 28, 12);
}

void TestHistoryDatabase::openingDropsRowsOlderThanTwoYears()
{
    QFETCH(qint64, openedAt);
    QFETCH(qint64, cutoff);
    // One row far too old and one too old by a single millisecond. For the leap day row the second
    // starts at 11:59:59.999 on 28 February 2026 and goes, while the one at 12:00 exactly is kept.
    const HistoryEvents dropped{breakAt(cutoff - 400 * day), breakAt(cutoff - 1)};
    const HistoryEvents kept{breakAt(cutoff), breakAt(cutoff + 1), breakAt(openedAt)};
    {
        HistoryDatabase database(path());
        // Opening and inserting as of the oldest row's own time keeps the pruning from touching
        // anything yet. The check at the end of the block proves that all five rows were there to
        // be dropped.
        const qint64 earliest = dropped.first().startedAt;
        QVERIFY(database.open(earliest));
        for (const HistoryEvent& event : dropped + kept)
            QVERIFY(database.insert(event, earliest));
        QCOMPARE(everything(database), dropped + kept);
    }
    HistoryDatabase database(path());
    QVERIFY(database.open(openedAt));
    QCOMPARE(everything(database), kept);
}

void TestHistoryDatabase::aClockSetFarAheadDropsNothingTheNewestRowKeeps()
{
    // Two years before this row is 18 December 2024, so the row of January 2025 is within reach of
    // it.
    const qint64 newest = utc(2026, 12, 18, 9);
    const HistoryEvents rows{breakAt(utc(2025, 1, 1, 9)), breakAt(newest)};
    {
        HistoryDatabase database(path());
        QVERIFY(database.open(newest));
        for (const HistoryEvent& event : rows)
            QVERIFY(database.insert(event, newest));
    }
    HistoryDatabase database(path());
    // Two years before this clock is December 2029, which would drop both rows. They stay because
    // the newest row, and not only the clock, limits how far the pruning may go.
    QVERIFY(database.open(utc(2031, 12, 18, 9)));
    QCOMPARE(everything(database), rows);
}

void TestHistoryDatabase::aDamagedFileIsMovedAsideAndANewOneBegun_data()
{
    QTest::addColumn<Damage>("damage");
    // A journal left beside it by a crash.
    QTest::addColumn<bool>("withJournal");

    QTest::newRow("random bytes") << Damage::RandomBytes << false;
    QTest::newRow("random bytes, with a journal") << Damage::RandomBytes << true;
    QTest::newRow("a text file") << Damage::Text << false;
    QTest::newRow("cut in half") << Damage::CutInHalf << false;
    QTest::newRow("cut in half, with a journal") << Damage::CutInHalf << true;
    QTest::newRow("the table's first page overwritten") << Damage::TableOverwritten << false;
}

void TestHistoryDatabase::aDamagedFileIsMovedAsideAndANewOneBegun()
{
    QFETCH(Damage, damage);
    QFETCH(bool, withJournal);
    // SQLite's usual page size, used below to find a page's place in the file.
    constexpr int pageSize = 4096;
    writeRows(300);
    const int tablePage =
        SqlFile(path()).value(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'events'")).toInt();
    // Page 1 holds the file header and the schema, so a table's root always lies after it. A
    // failed query would give 0 and be caught here as well.
    QVERIFY(tablePage > 1);
    if (withJournal) {
        // Newer rows that were still in the journal when the program died.
        HistoryDatabase database(path());
        for (int row = 0; row < 5; ++row)
            QVERIFY(database.insert(breakAt(now + row), now));
        const QString wal = path() + QStringLiteral("-wal");
        // Copied while the connection is open, because closing the last one copies the journal
        // into the file and deletes it. The copies are the state a crash would have left.
        QVERIFY(QFile::copy(wal, wal + QStringLiteral(".left")));
        QVERIFY(QFile::copy(path(), path() + QStringLiteral(".left")));
        database.close();
        // The closed file gives way to the copy made before closing. It is removed first because
        // QFile::rename does not replace an existing file; the journal's rename below works only
        // because closing has already deleted the real one.
        QVERIFY(QFile::remove(path()) && QFile::rename(path() + QStringLiteral(".left"), path()));
        QVERIFY(QFile::rename(wal + QStringLiteral(".left"), wal));
    }

    // A fixed seed, so a failure can be repeated with the same bytes.
    QRandomGenerator random(20261215);
    QByteArray content = contentOf(path());
    QVERIFY(content.size() > 4 * pageSize);
    switch (damage) {
    case Damage::RandomBytes:
        content = randomBytes(random, content.size());
        break;
    case Damage::Text:
        content = QByteArray("Monday: eye rest at ten, stretch at eleven.\n").repeated(100);
        break;
    case Damage::CutInHalf:
        content.truncate(content.size() / 2);
        break;
    case Damage::TableOverwritten:
        // Pages are numbered from 1, so page 2 starts at byte 4096. The length stays the same and
        // only that one page changes.
        content.replace((tablePage - 1) * pageSize, pageSize, randomBytes(random, pageSize));
        break;
    }
    writeContent(path(), content);
    // Read before the history is opened, since opening may fold the journal into the file or move
    // it.
    const QByteArray journal = contentOf(path() + QStringLiteral("-wal"));
    QCOMPARE(journal.isEmpty(), !withJournal);

    // Differs from the time the rows were written with, so the stamp in the new name can only come
    // from the time passed to open.
    const qint64 openedAt = now + 1000;
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^\\[History\\] .*moved aside as .*corrupt-%1").arg(openedAt)));
    HistoryDatabase database(path());
    QVERIFY(database.open(openedAt));

    const QString aside = path() + QStringLiteral(".corrupt-%1").arg(openedAt);
    QVERIFY(QFile::exists(aside));
    // Files that travel with the history, such as its journal, must carry the same stamped name in
    // front, so they can still be recognised as belonging together.
    for (const QString& name : movedAside())
        QVERIFY2(name.startsWith(QFileInfo(aside).fileName()), qPrintable(name));
    if (!withJournal) {
        QCOMPARE(movedAside(), QStringList{QFileInfo(aside).fileName()});
        QCOMPARE(contentOf(aside), content);
    } else if (QFile::exists(aside + QStringLiteral("-wal"))) {
        QCOMPARE(contentOf(aside + QStringLiteral("-wal")), journal);
    } else {
        // SQLite copied the journal into the file when it let go of it.
        const QByteArray keptFile = contentOf(aside);
        const QMap<quint32, QByteArray> pages = committedPages(journal);
        QVERIFY(!pages.isEmpty());
        // Page 3, for example, must be found at bytes 8192 to 12287 of the kept file. Looking at
        // the newest committed image of each page proves the journal's rows were carried over and
        // not thrown away.
        for (auto page = pages.cbegin(); page != pages.cend(); ++page)
            QVERIFY2(keptFile.mid(qsizetype(page.key() - 1) * pageSize, pageSize) == page.value(),
                     qPrintable(QStringLiteral("page %1 of the journal was lost").arg(page.key())));
    }
    // The new file owes nothing to the old one or its journal.
    QCOMPARE(everything(database), HistoryEvents());
    const HistoryEvent next = breakAt(openedAt);
    QVERIFY(database.insert(next, openedAt));
    // Starting at 0 takes in any older row that might have come across from the damaged file.
    QCOMPARE(database.eventsBetween(0, openedAt + 1), HistoryEvents{next});
    database.close();
    QCOMPARE(modeOf(path()), 0600);
    QCOMPARE(SqlFile(path()).value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

void TestHistoryDatabase::aCheckThatCannotRunLeavesTheFileAsItIs()
{
    // A file of a few megabytes, whose check needs more memory than the opening before it.
    constexpr int rows = 40000;
    {
        HistoryDatabase database(path());
        QVERIFY(database.open(now));
    }
    // One statement fills the table far faster than 40000 separate inserts. The rows lie a minute
    // apart and reach back about 28 days, well within the two years that opening keeps.
    SqlFile(path()).exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT %1) "
                                        "INSERT INTO events (kind, schedule_id, schedule_name, started_at) "
                                        "SELECT 'break', 'eye-rest', 'Eye Rest ' || i, %2 - i * 60000 FROM n")
                             .arg(rows)
                             .arg(now));

    // Opened by a process whose SQLite may use one megabyte: the check runs out of it.
    QProcess opener;
    // The memory cap applies to a separate process, so the SQLite in this one stays unrestricted
    // for the check at the end.
    opener.start(QStringLiteral(HISTORY_WRITER),
                 {QStringLiteral("open"), path(), QString::number(now), QString::number(1'000'000)});
    QVERIFY(opener.waitForFinished(10000));
    const QByteArray log = opener.readAllStandardError();
    QVERIFY2(log.contains("[History] Could not check the history:"), log.constData());
    QCOMPARE(opener.readAllStandardOutput().trimmed(), QByteArray("not opened"));
    QVERIFY(movedAside().isEmpty());

    HistoryDatabase database(path());
    // The same file opens normally once there is memory enough and still has each row, so the
    // failure before was one of the check and not of the file.
    QVERIFY(database.open(now));
    QCOMPARE(everything(database).size(), rows);
}

void TestHistoryDatabase::aFileHeldByAnotherProcessIsLeftAsItIs_data()
{
    QTest::addColumn<HistoryLock::Kind>("lock");
    QTest::addColumn<bool>("readable");

    // An exclusive lock keeps readers out too, so the open itself fails. A write lock in WAL mode
    // lets others read, so the open succeeds and only the insert is refused.
    QTest::newRow("held exclusively") << HistoryLock::Kind::Exclusive << false;
    QTest::newRow("held for writing") << HistoryLock::Kind::Write << true;
}

void TestHistoryDatabase::aFileHeldByAnotherProcessIsLeftAsItIs()
{
    QFETCH(HistoryLock::Kind, lock);
    QFETCH(bool, readable);
    const HistoryEvents written = writeRows(20);
    const HistoryEvent refused = breakAt(now, QStringLiteral("refused"));
    const HistoryEvent later = breakAt(now + 1, QStringLiteral("later"));

    HistoryLock holder(path(), lock);
    QVERIFY(holder.isHeld());
    HistoryDatabase database(path());
    QCOMPARE(database.open(now), readable);
    QVERIFY(!database.insert(refused, now));
    // Given up on while the other process still holds the file: it was not waited for.
    QVERIFY(holder.isHeld());
    QVERIFY(movedAside().isEmpty());

    holder.release();
    // The same object works again once the lock is gone, even where its open had failed, without
    // being opened anew by the caller.
    QVERIFY(database.insert(later, now));
    database.close();
    QVERIFY(database.open(now));
    // The refused event is missing: it was given up for good and not queued to be written later.
    QCOMPARE(everything(database), written + HistoryEvents{later});
    QVERIFY(movedAside().isEmpty());
}

void TestHistoryDatabase::aWriteRefusedForWantOfRoomLosesNothing()
{
    // A full disk cannot be made here without privileges; a file size limit makes the kernel refuse the journal's
    // growth the same way (SQLite then reports an I/O error where a full disk reports SQLITE_FULL).
    const HistoryEvents written = writeRows(20);
    HistoryDatabase database(path());
    QVERIFY(database.open(now));
    // Makes sure there is a journal to measure. It has to be measured while the database is open,
    // because closing would remove it.
    QVERIFY(database.insert(breakAt(now, QStringLiteral("before")), now));
    const qint64 journalSize = QFileInfo(path() + QStringLiteral("-wal")).size();
    QVERIFY(journalSize > 0);
    {
        // Set to exactly the journal's present size, so the next frame that has to be appended is
        // refused.
        const FileSizeLimit limit{rlim_t(journalSize)};
        QVERIFY(!database.insert(breakAt(now + 1, QStringLiteral("refused")), now));
        // A second refusal shows that the first one left no half-finished transaction that would
        // let this row through or fail in another way.
        QVERIFY(!database.insert(breakAt(now + 2, QStringLiteral("refused again")), now));
    }
    QVERIFY(movedAside().isEmpty());
    // Written through the same connection as the refused rows, which must therefore have recovered
    // by itself once there was room.
    QVERIFY(database.insert(breakAt(now + 3, QStringLiteral("after")), now));
    const HistoryEvents expected =
        written + HistoryEvents{breakAt(now, QStringLiteral("before")), breakAt(now + 3, QStringLiteral("after"))};
    QCOMPARE(everything(database), expected);
    database.close();
    SqlFile file(path());
    QCOMPARE(file.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(file.value(QStringLiteral("SELECT count(*) FROM events")).toInt(), expected.size());
}

// Runs with a core application and no display, which is enough for the SQL driver and for
// QProcess.
QTEST_GUILESS_MAIN(TestHistoryDatabase)
#include "tst_historydatabase.moc"
