// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "SqlFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

// A writer killed with SIGKILL at any moment keeps every row it reported written, and a whole file.
class TestHistoryKill : public QObject
{
    Q_OBJECT

private slots:
    void aKilledWriterLosesNoWrittenRow();
};

void TestHistoryKill::aKilledWriterLosesNoWrittenRow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("restova_history.sqlite3"));
    constexpr qint64 now = FakeClock::defaultStart;
    // The writer's row numbered n starts n milliseconds after this (HistoryWriter.cpp).
    constexpr qint64 origin = now - qint64(365) * 24 * 3600 * 1000;
    constexpr qint64 perRun = 1'000'000;
    QRandomGenerator random(20261215);
    qint64 rowsBefore = 0;
    int inFlight = 0;
    int beforeAnyRow = 0;
    constexpr int runs = 200;
    for (int run = 0; run < runs; ++run) {
        const qint64 first = run * perRun;
        QProcess writer;
        writer.start(QStringLiteral(HISTORY_WRITER),
                     {QStringLiteral("insert"), path, QString::number(now), QString::number(first)});
        QVERIFY(writer.waitForStarted());
        // Most kills land among the inserts; one in eight anywhere from the start, opening and checking included.
        if (random.bounded(8) != 0)
            QVERIFY2(writer.waitForReadyRead(10000), "the writer never opened the history");
        QThread::usleep(random.bounded(20000));
        QVERIFY2(writer.state() == QProcess::Running, writer.readAllStandardError().constData());
        writer.kill();
        QVERIFY(writer.waitForFinished());

        QList<qint64> reported;
        for (const QByteArray& line : writer.readAllStandardOutput().split('\n')) {
            bool isNumber = false;
            const qint64 sequence = line.toLongLong(&isNumber);
            if (isNumber)
                reported.append(sequence);
        }
        for (qsizetype i = 0; i < reported.size(); ++i)
            QCOMPARE(reported.at(i), first + i);
        QVariantList stored;
        qint64 rows = 0;
        // A writer killed on its way to making the file, or its table, leaves no rows yet.
        if (QFile::exists(path)) {
            SqlFile file(path);
            QCOMPARE(file.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            if (file.value(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'events'")).toInt()) {
                stored = file.column(QStringLiteral("SELECT started_at - %1 FROM events WHERE started_at >= %2 "
                                                    "ORDER BY started_at")
                                         .arg(origin)
                                         .arg(origin + first));
                rows = file.value(QStringLiteral("SELECT count(*) FROM events")).toLongLong();
            }
        }
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("unreadable history after kill %1").arg(run)));

        // Every reported row, in order; at most the one in flight beyond them.
        QVERIFY2(stored.size() == reported.size() || stored.size() == reported.size() + 1,
                 qPrintable(QStringLiteral("kill %1: %2 rows reported, %3 stored")
                                .arg(run)
                                .arg(reported.size())
                                .arg(stored.size())));
        for (qsizetype i = 0; i < stored.size(); ++i)
            QCOMPARE(stored.at(i).toLongLong(), first + i);
        inFlight += stored.size() > reported.size();
        beforeAnyRow += stored.isEmpty();
        // Nothing written before is lost.
        QCOMPARE(rows, rowsBefore + stored.size());
        rowsBefore = rows;
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files), QStringList());
    }
    // Where the kills landed, for whoever reads the log.
    qInfo("%d kills, %lld rows: %d with a row written but not yet reported, %d before the first row", runs, rowsBefore,
          inFlight, beforeAnyRow);
}

QTEST_GUILESS_MAIN(TestHistoryKill)
#include "tst_historykill.moc"
