// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "TempStoreFile.h"
#include "store/KeyValueStore.h"
#include "store/PrettyJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

QtMessageHandler s_testLog = nullptr;
QThread* s_writeErrorThread = nullptr;

// Notes which thread logged the write error; everything else goes on to the test's own log.
void noteWriteErrorThread(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("Store write error:")))
        s_writeErrorThread = QThread::currentThread();
    else
        s_testLog(type, context, message);
}

// A plain file where the data folder should be makes every write fail.
std::unique_ptr<QFile> blockDataFolder(const TempStoreFile& file)
{
    if (!QDir().mkpath(QFileInfo(file.directory()).path()))
        return nullptr;
    auto blocker = std::make_unique<QFile>(file.directory());
    if (!blocker->open(QIODevice::WriteOnly))
        return nullptr;
    blocker->close();
    return blocker;
}

} // namespace

class TestKeyValueStore : public QObject
{
    Q_OBJECT

private slots:
    void prettyFormat_data();
    void prettyFormat();
    void firstStartReadsNothingAndCreatesFileOnWrite();
    void writeRewritesEveryKey();
    void unparsableFileIsKeptThenReplaced_data();
    void unparsableFileIsKeptThenReplaced();
    void failedSaveIsRetriedByDeferredSave();
    void writesHappenOffTheCallersThread();
    void lastWriteWinsOnDiskOnceFlushed();
    void saveWritesTheWholeMapAndWaits();

private:
    FakeClock m_clock;
};

void TestKeyValueStore::prettyFormat_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("empty store") << QByteArray("{}") << QByteArray("{}");
    QTest::newRow("flat") << QByteArray(R"({"b": true, "a": "x"})") << QByteArray("{\n  \"a\": \"x\",\n  \"b\": true\n}");
    QTest::newRow("nested") << QByteArray(R"({"k": {"days": [1, 2], "none": [], "empty": {}, "n": null}})")
                            << QByteArray("{\n  \"k\": {\n    \"days\": [\n      1,\n      2\n    ],\n"
                                          "    \"empty\": {},\n    \"n\": null,\n    \"none\": []\n  }\n}");
    QTest::newRow("objects in a list") << QByteArray(R"({"l": [{"id": "a"}, 1.5]})")
                                       << QByteArray("{\n  \"l\": [\n    {\n      \"id\": \"a\"\n    },\n    1.5\n  ]\n}");
    QTest::newRow("escapes and large integers")
        << QByteArray(R"({"q\"\n": "tab\t \u00e9", "t": 1772445600000})")
        << QByteArray("{\n  \"q\\\"\\n\": \"tab\\t \xc3\xa9\",\n  \"t\": 1772445600000\n}");
}

void TestKeyValueStore::prettyFormat()
{
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, expected);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    const QByteArray written = toPrettyJson(object);
    QCOMPARE(written, expected);
    QCOMPARE(QJsonDocument::fromJson(written).object(), object);
}

void TestKeyValueStore::firstStartReadsNothingAndCreatesFileOnWrite()
{
    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);

    QVERIFY(store.readStored(QStringLiteral("restova_breaks_v1")).isUndefined());
    QVERIFY2(!QFileInfo::exists(file.directory()), "reading must not create the data folder");

    store.writeStored(QStringLiteral("restova_theme_v1"), QStringLiteral("system"));
    store.flush();
    QCOMPARE(file.readRaw(), QByteArray("{\n  \"restova_theme_v1\": \"system\"\n}"));
    QCOMPARE(QFileInfo(file.path()).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(QFileInfo(file.directory()).permissions() & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestKeyValueStore::writeRewritesEveryKey()
{
    TempStoreFile file;
    file.writeRaw(R"({"a": 1, "b": {"c": [true]}})");
    KeyValueStore store(file.path(), m_clock);

    store.writeStored(QStringLiteral("d"), QJsonArray{1, 2});
    store.writeStored(QStringLiteral("a"), 3);
    store.flush();

    const QJsonObject onDisk = file.readObject();
    QCOMPARE(onDisk.keys(), (QStringList{"a", "b", "d"}));
    QCOMPARE(onDisk.value("a").toInt(), 3);
    QCOMPARE(onDisk.value("b").toObject().value("c").toArray(), QJsonArray{true});
    QCOMPARE(store.readStored(QStringLiteral("d")).toArray(), (QJsonArray{1, 2}));
}

void TestKeyValueStore::unparsableFileIsKeptThenReplaced_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("garbage") << QByteArray("not json at all");
    QTest::newRow("truncated") << QByteArray("{\n  \"restova_breaks_v1\": [\n    {\"id\": \"wa");
    QTest::newRow("a list, not an object") << QByteArray("[1, 2, 3]");
    QTest::newRow("empty file") << QByteArray();
}

void TestKeyValueStore::unparsableFileIsKeptThenReplaced()
{
    QFETCH(QByteArray, content);
    TempStoreFile file;
    file.writeRaw(content);
    KeyValueStore store(file.path(), m_clock);

    QVERIFY(store.readStored(QStringLiteral("restova_breaks_v1")).isUndefined());
    QCOMPARE(file.readRaw(), content); // reading alone changes nothing

    const QString copyPath = file.path() + ".corrupt-" + QString::number(m_clock.nowMs());
    QTest::ignoreMessage(QtWarningMsg, qPrintable("Store file was not valid JSON; kept it as " + copyPath));
    store.writeStored(QStringLiteral("k"), 1);
    store.flush();
    QFile copy(copyPath);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), content);
    QCOMPARE(file.readObject(), (QJsonObject{{"k", 1}}));

    // Kept once: later writes leave the copy alone and make no new one.
    m_clock.advanceMs(1000);
    store.writeStored(QStringLiteral("k"), 2);
    store.flush();
    QCOMPARE(file.readObject(), (QJsonObject{{"k", 2}}));
    QCOMPARE(QDir(file.directory()).entryList({"*.corrupt-*"}).size(), 1);
}

void TestKeyValueStore::failedSaveIsRetriedByDeferredSave()
{
    TempStoreFile file;
    const std::unique_ptr<QFile> blocker(blockDataFolder(file));
    QVERIFY(blocker);

    KeyValueStore store(file.path(), m_clock);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Store write error: "));
    store.writeStored(QStringLiteral("k"), QStringLiteral("kept in memory"));
    QCOMPARE(store.readStored(QStringLiteral("k")).toString(), QStringLiteral("kept in memory"));
    store.flush();

    QVERIFY(blocker->remove());
    QTRY_VERIFY_WITH_TIMEOUT(file.exists(), 2000);
    QCOMPARE(file.readObject(), (QJsonObject{{"k", "kept in memory"}}));
}

void TestKeyValueStore::writesHappenOffTheCallersThread()
{
    TempStoreFile file;
    const std::unique_ptr<QFile> blocker(blockDataFolder(file));
    QVERIFY(blocker);
    KeyValueStore store(file.path(), m_clock);

    s_writeErrorThread = nullptr;
    s_testLog = qInstallMessageHandler(noteWriteErrorThread);
    store.writeStored(QStringLiteral("k"), 1);
    store.flush();
    qInstallMessageHandler(s_testLog);

    QVERIFY2(s_writeErrorThread, "the failed write was not logged");
    QVERIFY(s_writeErrorThread != QThread::currentThread());
}

void TestKeyValueStore::lastWriteWinsOnDiskOnceFlushed()
{
    TempStoreFile file;
    KeyValueStore store(file.path(), m_clock);
    // Large enough that writes queue up behind one another.
    QJsonArray payload;
    for (int i = 0; i < 20000; ++i)
        payload.append(i);

    for (int round = 0; round < 50; ++round) {
        store.writeStored(QStringLiteral("round"), round);
        store.writeStored(QStringLiteral("payload"), payload);
        // The map is the truth at once, whatever the disk holds yet.
        QCOMPARE(store.readStored(QStringLiteral("round")).toInt(), round);
    }
    store.writeStored(QStringLiteral("round"), QStringLiteral("last"));
    store.flush();

    const QJsonObject onDisk = file.readObject();
    QCOMPARE(onDisk.value("round").toString(), QStringLiteral("last"));
    QCOMPARE(onDisk.value("payload").toArray(), payload);
}

void TestKeyValueStore::saveWritesTheWholeMapAndWaits()
{
    TempStoreFile file;
    file.writeRaw(R"({"a": 1})");
    KeyValueStore store(file.path(), m_clock);
    store.save(); // never loaded: nothing to write
    QCOMPARE(file.readRaw(), QByteArray(R"({"a": 1})"));

    QCOMPARE(store.readStored(QStringLiteral("a")).toInt(), 1);
    file.remove();
    store.save();
    QCOMPARE(file.readObject(), (QJsonObject{{"a", 1}}));
}

QTEST_GUILESS_MAIN(TestKeyValueStore)
#include "tst_keyvaluestore.moc"
