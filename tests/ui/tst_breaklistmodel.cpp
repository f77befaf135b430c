// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "TempStoreFile.h"
#include "model/BreakStore.h"
#include "scheduler/StatusStore.h"
#include "store/KeyValueStore.h"
#include "ui/BreakListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The break list as rows: a new list reaches a view as the fewest row changes, keyed by break id.
class TestBreakListModel : public QObject
{
    Q_OBJECT

private slots:
    void aNewListArrivesAsTheFewestRowChanges_data();
    void aNewListArrivesAsTheFewestRowChanges();
    void eachFieldHasItsRole();
    void followsTheStoresChanges_data();
    void followsTheStoresChanges();
    void showsTheStatussNextBreak_data();
    void showsTheStatussNextBreak();
};

namespace {

// "a b! c*": records a, b and c; "!" turns a record off, "*" renames it and changes its interval.
BreakList listOf(const QString& shorthand)
{
    BreakList breaks;
    // Skipping empty parts makes an empty string an empty list, not a list with one nameless
    // record.
    for (const QString& word : shorthand.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        BreakDefinition record;
        // The first letter alone is the id, so "b", "b!" and "b*" are the same break in different
        // states. That is what lets a test change a record without replacing it.
        record.id = word.left(1);
        record.name = QStringLiteral("Break ") + record.id;
        if (word.contains(QLatin1Char('!')))
            record.enabled = false;
        // Two fields change together, so the expected event for such a record names both roles.
        // The marks can be combined, as "a!*".
        if (word.contains(QLatin1Char('*'))) {
            record.name += QStringLiteral(" renamed");
            record.intervalMinutes = 10;
        }
        breaks.append(record);
    }
    return breaks;
}

// Every change the model signals, in order; moves give the destination row as the model names it
// before the move.
class SignalLog : public QObject
{
public:
    // The connections use this object as their context, so they end with it. It declares no
    // signals or slots of its own and does without Q_OBJECT.
    explicit SignalLog(const QAbstractItemModel& model)
    {
        const auto span = [](const char* what, int first, int last) {
            return QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
        };
        // The lambdas copy span, a local of this constructor that is gone by the time a signal
        // arrives.
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [=, this](const QModelIndex&, int first, int last) { events.append(span("remove", first, last)); });
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [=, this](const QModelIndex&, int first, int last) { events.append(span("insert", first, last)); });
        connect(&model, &QAbstractItemModel::rowsMoved, this,
                [=, this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                    events.append(span("move", first, last) + QStringLiteral(" to %1").arg(to));
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { events.append(QStringLiteral("reset")); });
        // The model is held by reference to look up role names, so it must outlive the log. The
        // tests declare the model first and the log after it, which destroys them in the right
        // order.
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&model, this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    QStringList names;
                    // Role names are kept in the order the model signals them, so the expected
                    // strings depend on that order too.
                    for (const int role : roles)
                        names.append(QString::fromLatin1(model.roleNames().value(role)));
                    events.append(QStringLiteral("change %1-%2 %3").arg(from.row()).arg(to.row()).arg(names.join(' ')));
                });
    }

    QStringList events;
};

// Reads the ids through index() and data(), the way a view does, and not from the model's own
// list.
QStringList idsShown(const QAbstractItemModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(BreakListModel::IdRole).toString());
    return ids;
}

QStringList idsOf(const BreakList& breaks)
{
    QStringList ids;
    for (const BreakDefinition& record : breaks)
        ids.append(record.id);
    return ids;
}

} // namespace

void TestBreakListModel::aNewListArrivesAsTheFewestRowChanges_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("events");

    // Setting an equal list signals nothing at all, so a view has no work to do.
    QTest::newRow("same list") << "a b c"
                               << "a b c" << QStringList();
    QTest::newRow("one switched off") << "a b c"
                                      << "a b! c" << QStringList{"change 1-1 enabled"};
    QTest::newRow("two fields of one") << "a b c"
                                       << "a b c*" << QStringList{"change 2-2 name intervalMinutes"};
    // Changed rows that do not touch are signalled one by one, not as a span from 0 to 2 that
    // would include the unchanged row.
    QTest::newRow("two records changed") << "a b c"
                                         << "a! b c!" << QStringList{"change 0-0 enabled", "change 2-2 enabled"};
    QTest::newRow("added at the end") << "a b"
                                      << "a b c" << QStringList{"insert 2-2"};
    QTest::newRow("two added between") << "a d"
                                       << "a b c d" << QStringList{"insert 1-2"};
    QTest::newRow("first of empty") << ""
                                    << "a" << QStringList{"insert 0-0"};
    QTest::newRow("one deleted") << "a b c"
                                 << "a c" << QStringList{"remove 1-1"};
    // Rows are removed from the bottom up, so a removal does not shift those still to come: c at
    // row 2 goes first, then a, still at row 0.
    QTest::newRow("two apart deleted") << "a b c d"
                                       << "b d" << QStringList{"remove 2-2", "remove 0-0"};
    // Neighbours go in one removal: a, b and c are rows 0 to 2.
    QTest::newRow("neighbours deleted") << "a b c d"
                                        << "d" << QStringList{"remove 0-2"};
    QTest::newRow("last deleted") << "a"
                                  << "" << QStringList{"remove 0-0"};
    // One move of a, not three moves of the others. The destination is counted before the move, so
    // the end of four rows is 4, although a then stands at row 3.
    QTest::newRow("first to the end") << "a b c d"
                                      << "b c d a" << QStringList{"move 0-0 to 4"};
    QTest::newRow("last to the front") << "a b c d"
                                       << "d a b c" << QStringList{"move 3-3 to 0"};
    // Either row could be moved to get this order. The model moves the lower one up, and the
    // expected event fixes that choice.
    QTest::newRow("two swapped") << "a b"
                                 << "b a" << QStringList{"move 1-1 to 0"};
    // The first move turns "a b c" into "c a b". Now b is at row 2 and goes to row 1, which gives
    // "c b a".
    QTest::newRow("reversed") << "a b c"
                              << "c b a" << QStringList{"move 2-2 to 0", "move 2-2 to 1"};
    // No id is kept, so both old rows leave before the new ones come.
    QTest::newRow("all replaced") << "a b"
                                  << "c d" << QStringList{"remove 0-1", "insert 0-1"};
    // Shows the order of the steps. Removing b leaves "a c d", moving row 2 to the front gives "d
    // a c", and inserting e at row 2 gives "d a e c". Field changes come last and use the final
    // row numbers, so d is reported at row 0.
    QTest::newRow("moved, deleted, added and changed")
        << "a b c d"
        << "d! a e c" << QStringList{"remove 1-1", "move 2-2 to 0", "insert 2-2", "change 0-0 enabled"};
    // Rows cannot be keyed by an id given twice.
    QTest::newRow("an id twice after") << "a b"
                                       << "a a" << QStringList{"reset"};
    // The old list counts as well: two rows with the id a cannot be matched to one, even when the
    // new list has no repeats.
    QTest::newRow("an id twice before") << "a a"
                                        << "a b" << QStringList{"reset"};
}

void TestBreakListModel::aNewListArrivesAsTheFewestRowChanges()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, events);
    BreakListModel model;
    // The starting list is set before the log exists, so the events below belong to the second
    // call alone.
    model.setBreaks(listOf(before));
    // Watches the model's signals during the change and fails the test if they do not agree with
    // its rows.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SignalLog log(model);

    model.setBreaks(listOf(after));

    QCOMPARE(log.events, events);
    QCOMPARE(model.breaks(), listOf(after));
    // The list can be right while the rows are not, so what a view would read is compared too.
    QCOMPARE(idsShown(model), idsOf(listOf(after)));
}

void TestBreakListModel::eachFieldHasItsRole()
{
    BreakDefinition record = BreakDefinition::newRecord();
    record.name = QStringLiteral("Tea");
    record.description = QStringLiteral("Brew one");
    record.icon = QStringLiteral("Moon");
    record.enabled = false;
    record.intervalMinutes = 50;
    record.durationSeconds = 90;
    record.soundEnabled = false;
    record.activeDays = {0, 6};
    record.startTime = QStringLiteral("07:30");
    record.endTime = QStringLiteral("19:00");
    BreakDefinition noLock = record;
    // Gets an id of its own, since rows are keyed by id and the copy would otherwise repeat the
    // first one.
    noLock.id = QStringLiteral("no-lock");
    // The first record keeps the value from newRecord(), checked as 60 below. This one has none,
    // to show how a missing value appears.
    noLock.skipAfterSeconds.reset();
    BreakListModel model;
    model.setBreaks({record, noLock});

    const QHash<int, QByteArray> names = model.roleNames();
    const QModelIndex row = model.index(0, 0);
    // Finds the role number from its name, so the names that QML uses are tested together with the
    // values.
    const auto value = [&](const char* name) { return row.data(names.key(name)); };
    QCOMPARE(value("id"), QVariant(record.id));
    QCOMPARE(value("name"), QVariant(QStringLiteral("Tea")));
    QCOMPARE(value("description"), QVariant(QStringLiteral("Brew one")));
    QCOMPARE(value("icon"), QVariant(QStringLiteral("Moon")));
    QCOMPARE(value("enabled"), QVariant(false));
    QCOMPARE(value("intervalMinutes"), QVariant(50));
    QCOMPARE(value("durationSeconds"), QVariant(90));
    QCOMPARE(value("skipAfterSeconds"), QVariant(60));
    QCOMPARE(value("soundEnabled"), QVariant(false));
    // The days arrive as a list of variants, the form that QML reads as an array.
    QCOMPARE(value("activeDays"), QVariant(QVariantList{0, 6}));
    QCOMPARE(value("startTime"), QVariant(QStringLiteral("07:30")));
    QCOMPARE(value("endTime"), QVariant(QStringLiteral("19:00")));
    // As many as the values checked above. A role added to the model fails here until it gets a
    // check of its own.
    QCOMPARE(names.size(), 12);
    // No value comes as an invalid variant, which QML sees as undefined, and not as 0.
    QVERIFY(!model.index(1, 0).data(names.key("skipAfterSeconds")).isValid());
}

void TestBreakListModel::followsTheStoresChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("events");

    // The rows follow the default list: water-break is row 0, eye-rest row 1 and walking-break row
    // 2. It has four breaks, so an added one lands at row 4.
    QTest::newRow("switch") << "toggle" << QStringList{"change 1-1 enabled"};
    QTest::newRow("edit") << "update" << QStringList{"change 2-2 name durationSeconds"};
    QTest::newRow("add") << "add" << QStringList{"insert 4-4"};
    QTest::newRow("delete") << "delete" << QStringList{"remove 0-0"};
}

void TestBreakListModel::followsTheStoresChanges()
{
    QFETCH(QString, action);
    QFETCH(QStringList, events);
    FakeClock clock;
    TempStoreFile file;
    KeyValueStore store(file.path(), clock);
    BreakStore breaks(store);
    // Loaded before the model gets the store, so the model must take over the breaks already there
    // and not wait for a change.
    breaks.loadBreaks();
    BreakListModel model;
    QSignalSpy shownStore(&model, &BreakListModel::breakStoreChanged);
    model.setBreakStore(&breaks);
    QCOMPARE(shownStore.size(), 1);
    QCOMPARE(model.breaks(), defaultBreaks());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Beside the log, this spy keeps the signal's arguments, so that the changed index itself can
    // be followed below.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    SignalLog log(model);

    if (action == QLatin1String("toggle"))
        breaks.toggleBreak(QStringLiteral("eye-rest"));
    else if (action == QLatin1String("update"))
        breaks.updateBreak(QStringLiteral("walking-break"), {{"name", "Stroll"}, {"durationSeconds", 240}});
    else if (action == QLatin1String("add"))
        breaks.addBreak(BreakDefinition::newRecord());
    else
        breaks.deleteBreak(QStringLiteral("water-break"));

    QCOMPARE(log.events, events);
    // Each edit must arrive as its own row change. A reset would make a view rebuild all its rows.
    QCOMPARE(reset.size(), 0);
    QCOMPARE(model.breaks(), breaks.breaks());
    // Only the switch and the edit signal changed data; adding and deleting leave this spy empty.
    if (!changed.isEmpty()) {
        const QModelIndex row = changed.first().at(0).toModelIndex();
        // The index must lead to the record that stands at that row in the store, not just carry
        // the right number.
        QCOMPARE(row.data(BreakListModel::IdRole).toString(), breaks.breaks().at(row.row()).id);
    }

    // Without a store the model shows nothing and no longer follows the old one.
    model.setBreakStore(nullptr);
    QCOMPARE(model.rowCount(), 0);
    // Changes the old store after the model has let go of it. A connection left behind would fill
    // the rows again.
    breaks.resetToDefaults();
    QCOMPARE(model.rowCount(), 0);
}

void TestBreakListModel::showsTheStatussNextBreak_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("one comes due") << ""
                                   << "a" << QStringList{"insert 0-0"};
    // The same break keeps its row, so a view keeps showing it while its name changes.
    QTest::newRow("renamed") << "a"
                             << "a*" << QStringList{"change 0-0 name intervalMinutes"};
    // Another id means another row, even though there is one break before and after. A view gets a
    // new item instead of the old one with new contents.
    QTest::newRow("another one next") << "a"
                                      << "b" << QStringList{"remove 0-0", "insert 0-0"};
    QTest::newRow("none any more") << "a"
                                   << "" << QStringList{"remove 0-0"};
}

void TestBreakListModel::showsTheStatussNextBreak()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, events);
    // Turns the shorthand into what setNextBreak() takes: the first record, or no break for an
    // empty string.
    const auto next = [](const QString& shorthand) {
        const BreakList breaks = listOf(shorthand);
        return breaks.isEmpty() ? std::nullopt : std::optional<BreakDefinition>(breaks.first());
    };
    FakeClock clock;
    StatusStore status(clock);
    // Set before the model gets the status, so the model must show the present break at once. The
    // first row of the table has none, and the model starts empty.
    status.setNextBreak(next(before), clock.nowMs() + 60'000);
    BreakListModel model;
    QSignalSpy shownStatus(&model, &BreakListModel::nextBreakOfChanged);
    model.setNextBreakOf(&status);
    QCOMPARE(shownStatus.size(), 1);
    QCOMPARE(model.breaks(), listOf(before));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    SignalLog log(model);

    // The due time moves in every case, yet no expected event mentions it: just the break itself
    // makes a row.
    status.setNextBreak(next(after), clock.nowMs() + 120'000);

    QCOMPARE(log.events, events);
    QCOMPARE(model.breaks(), listOf(after));
    QCOMPARE(idsShown(model), idsOf(listOf(after)));

    // Without a status the model shows nothing and no longer follows the old one.
    model.setNextBreakOf(nullptr);
    QCOMPARE(model.rowCount(), 0);
    // A break that was never shown, so a model still following the status would gain a row here.
    status.setNextBreak(next("c"), clock.nowMs());
    QCOMPARE(model.rowCount(), 0);
}

// An application object without a user interface is enough, since the model is tested without any
// view.
QTEST_GUILESS_MAIN(TestBreakListModel)
#include "tst_breaklistmodel.moc"
