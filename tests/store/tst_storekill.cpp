// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempStoreFile.h"

#include <QJsonArray>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

// A writer killed with SIGKILL at any moment must leave a whole store file behind.
class TestStoreKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLeavesParseableFile();
};

void TestStoreKill::killedWriterLeavesParseableFile()
{
    TempStoreFile file;
    QRandomGenerator random(20261215);
    for (int attempt = 0; attempt < 200; ++attempt) {
        QProcess writer;
        writer.start(QStringLiteral(STORE_WRITER), {file.path()});
        QVERIFY(writer.waitForStarted());
        QVERIFY2(writer.waitForReadyRead(10000), "the writer never finished its first save");
        QThread::usleep(random.bounded(30000));
        writer.kill();
        QVERIFY(writer.waitForFinished());

        const QJsonObject stored = file.readObject();
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("torn store after kill %1").arg(attempt)));
        QVERIFY(stored.contains("round"));
        QCOMPARE(stored.value("payload").toArray().size(), 20000);
    }
}

QTEST_GUILESS_MAIN(TestStoreKill)
#include "tst_storekill.moc"
