// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "TempStoreFile.h"
#include "model/BreakStore.h"
#include "store/KeyValueStore.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// Runs BreakStore on a KeyValueStore backed by a temporary file, and checks both the list in
// memory and the JSON that reaches the disk. Each test creates the file, then the key-value store
// on its path, then the BreakStore, and calls loadBreaks before using the list; destruction in
// reverse order keeps each object alive for the one built on it. Changes go through BreakStore's
// actions, and storedList flushes pending writes before it reads the file back. The tests share
// nothing but the fake clock, which none of them sets or advances.
class TestBreakStore : public QObject
{
    Q_OBJECT

private slots:
    void unusableListIsReseededAndWritten_data();
    void unusableListIsReseededAndWritten();
    void storedListIsTakenAsStored();
    void actionsWriteTheWholeListEveryTime();
    void observersGetNewAndPreviousList();
    void aListBeingReadOutlivesChanges();

private:
    // The list in the file once every write handed to the store has landed.
    QJsonArray storedList(KeyValueStore& store, const TempStoreFile& file)
    {
        store.flush();
        // A missing key or a value that is not a list comes back as an empty array, so a failed
        // write shows as a mismatch against the expected records.
        return file.readObject().value("restova_breaks_v1").toArray();
    }

    FakeClock m_clock;
};

void TestBreakStore::unusableListIsReseededAndWritten_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("warning");
    QTest::newRow("first start") << QByteArray() << QString();
    // An empty list counts as unusable and is reseeded just as on a first start, without a
    // warning. Only a value of the wrong type is reported.
    QTest::newRow("empty list") << QByteArray(R"({"restova_breaks_v1": []})") << QString();
    QTest::newRow("not a list") << QByteArray(R"({"restova_breaks_v1": {"id": "x"}})")
                                << "Stored break list is not a list; restoring the default breaks";
}

void TestBreakStore::unusableListIsReseededAndWritten()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, warning);
    TempStoreFile storeFile;
    // The "first start" row has no content, so no file is written and the store opens on a path
    // where nothing has been saved.
    if (!file.isEmpty())
        storeFile.writeRaw(file);
    KeyValueStore store(storeFile.path(), m_clock);
    BreakStore breaks(store);
    // The store counts as loading from construction until loadBreaks is done. The spy is attached
    // after this point, so the single signal checked below is the change to false.
    QVERIFY(breaks.isLoading());
    QSignalSpy loading(&breaks, &BreakStore::isLoadingChanged);

    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    breaks.loadBreaks();

    QCOMPARE(breaks.breaks(), defaultBreaks());
    // The defaults must also reach the file, not just memory, so that the next start finds a
    // usable list.
    QCOMPARE(storedList(store, storeFile), breaksToJson(defaultBreaks()));
    QVERIFY(!breaks.isLoading());
    QCOMPARE(loading.size(), 1);
}

void TestBreakStore::storedListIsTakenAsStored()
{
    TempStoreFile file;
    file.writeRaw(R"({"restova_breaks_v1": [{"id": "mine", "name": "Mine", "description": "", "icon": "Moon",
        "enabled": false, "intervalMinutes": 10, "durationSeconds": 20, "soundEnabled": true,
        "activeDays": [2], "startTime": "10:00", "endTime": "11:00"}]})");
    // Raw bytes are kept instead of parsed JSON, so even a rewrite of the same data with other
    // spacing or key order would be noticed.
    const QByteArray before = file.readRaw();
    KeyValueStore store(file.path(), m_clock);
    BreakStore breaks(store);
    breaks.loadBreaks();

    QCOMPARE(breaks.breaks().size(), 1);
    QCOMPARE(breaks.breaks().at(0).id, QStringLiteral("mine"));
    QVERIFY(!breaks.breaks().at(0).skipAfterSeconds);
    QCOMPARE(file.readRaw(), before); // nothing written
}

void TestBreakStore::actionsWriteTheWholeListEveryTime()
{
    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);
    BreakStore breaks(store);
    breaks.loadBreaks();

    // Each action must write even when the list ends up as before: the file is removed between
    // actions to see every write.
    store.flush();
    file.remove();
    breaks.toggleBreak(QStringLiteral("eye-rest"));
    QCOMPARE(storedList(store, file).at(1).toObject().value("enabled"), QJsonValue(false));
    file.remove();
    // The second toggle brings the list back to the defaults, so a store that skipped writes for
    // an unchanged result would leave the file missing here.
    breaks.toggleBreak(QStringLiteral("eye-rest"));
    QCOMPARE(storedList(store, file), breaksToJson(defaultBreaks()));

    file.remove();
    // An unknown id changes no record and adds none, yet the list is still written.
    breaks.updateBreak(QStringLiteral("no-such-id"), {{"name", "Ghost"}});
    QCOMPARE(storedList(store, file), breaksToJson(defaultBreaks()));

    // An update cannot change the id: the expected record below keeps "walking-break" although
    // "renamed" was passed. A null skip lock clears the value, which hands the break over to the
    // global default.
    breaks.updateBreak(QStringLiteral("walking-break"),
                       {{"id", "renamed"}, {"name", "Stroll"}, {"skipAfterSeconds", QJsonValue::Null}});
    BreakDefinition stroll = defaultBreaks().at(2);
    stroll.name = QStringLiteral("Stroll");
    stroll.skipAfterSeconds.reset();
    QCOMPARE(breaks.breaks().at(2), stroll);

    // A field the update gets wrong keeps the record's own value, not a new record's default.
    QTest::ignoreMessage(QtWarningMsg, "Break \"eye-rest\" lacks valid intervalMinutes, startTime; keeping the "
                                       "earlier or default values");
    // Fields are judged one by one, so the valid name is applied although the other two in the
    // same update are refused.
    breaks.updateBreak(QStringLiteral("eye-rest"), {{"intervalMinutes", 0}, {"startTime", "9:00"}, {"name", "Eyes"}});
    QCOMPARE(breaks.breaks().at(1).intervalMinutes, 30);
    QCOMPARE(breaks.breaks().at(1).startTime, QStringLiteral("00:00"));
    QCOMPARE(breaks.breaks().at(1).name, QStringLiteral("Eyes"));

    BreakDefinition added = BreakDefinition::newRecord();
    added.name = QStringLiteral("  Spaces kept  ");
    breaks.addBreak(added);
    breaks.deleteBreak(QStringLiteral("water-break"));

    const QJsonArray written = storedList(store, file);
    // Four seeded breaks plus one added less one deleted leaves four. Removing the first shifts
    // the others down: eye rest is now 0, walking 1, stretch 2, and the added record is last at 3.
    QCOMPARE(written.size(), 4);
    QCOMPARE(written.at(0).toObject().value("name"), QJsonValue("Eyes"));
    QCOMPARE(written.at(1).toObject(), stroll.toJson());
    QCOMPARE(written.at(3).toObject(), added.toJson());

    breaks.resetToDefaults();
    QCOMPARE(storedList(store, file), breaksToJson(defaultBreaks()));
}

void TestBreakStore::observersGetNewAndPreviousList()
{
    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);
    BreakStore breaks(store);
    breaks.loadBreaks();

    BreakList seenNew;
    BreakList seenPrevious;
    // Connected after loading, so only the update below is seen. The lambda holds references to
    // locals, which works because the emitting store is a local of the same function. A failed
    // QCOMPARE inside leaves only the lambda, but still fails the test.
    connect(&breaks, &BreakStore::breaksChanged, this, [&](const BreakList& now, const BreakList& previous) {
        seenNew = now;
        seenPrevious = previous;
        // Observers run after the list is replaced in memory.
        QCOMPARE(breaks.breaks(), now);
    });
    breaks.updateBreak(QStringLiteral("eye-rest"), {{"intervalMinutes", 25}});

    QCOMPARE(seenPrevious, defaultBreaks());
    QCOMPARE(seenNew.at(1).intervalMinutes, 25);
    QCOMPARE(seenPrevious.at(1).intervalMinutes, 30);
}

void TestBreakStore::aListBeingReadOutlivesChanges()
{
    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);
    BreakStore breaks(store);
    breaks.loadBreaks();

    // Kept as a reference on purpose: a copy would survive the deletions whatever the store did,
    // and would prove nothing.
    const BreakList& before = breaks.breaks();
    // Deleting each record while walking the list, with ids that live in that list.
    QStringList walked;
    // Both the loop and the id passed to deleteBreak point into the list that is being changed. A
    // store that edited or freed that list in place would invalidate them in mid-loop, so the old
    // list has to stay intact while a new one takes over.
    for (const BreakDefinition& record : breaks.breaks()) {
        walked.append(record.id);
        breaks.deleteBreak(record.id);
    }

    QCOMPARE(walked, (QStringList{"water-break", "eye-rest", "walking-break", "stretch-break"}));
    QCOMPARE(before, defaultBreaks());
    // A fresh call to breaks() gives the current, now empty list, while the earlier reference
    // still shows the four records.
    QVERIFY(breaks.breaks().isEmpty());
    QCOMPARE(storedList(store, file), QJsonArray());
}

QTEST_GUILESS_MAIN(TestBreakStore)
#include "tst_breakstore.moc"
