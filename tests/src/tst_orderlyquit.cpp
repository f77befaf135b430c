// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/AppIdentity.h"
#include "store/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// A value written just before the process is asked to end is in the store file once it has ended.
class TestOrderlyQuit : public QObject
{
    Q_OBJECT

private slots:
    void lastWriteSurvivesTheExit_data();
    void lastWriteSurvivesTheExit();
};

void TestOrderlyQuit::lastWriteSurvivesTheExit_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("signalNumber"); // 0: none

    QTest::newRow("quit_app") << QStringLiteral("quit_app") << 0;
    QTest::newRow("SIGTERM") << QStringLiteral("wait") << int(SIGTERM);
    QTest::newRow("SIGINT") << QStringLiteral("wait") << int(SIGINT);
}

void TestOrderlyQuit::lastWriteSurvivesTheExit()
{
    QFETCH(QString, mode);
    QFETCH(int, signalNumber);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir root(home.path());
    QVERIFY(root.mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root.filePath(QStringLiteral("runtime")));

    const QString key = QStringLiteral("probe_v1");
    const QString value = QStringLiteral("written before %1").arg(QString::fromLatin1(QTest::currentDataTag()));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(QUIT_PROBE), {key, value, mode});
    QVERIFY(probe.waitForStarted());
    if (signalNumber != 0) {
        QVERIFY2(probe.waitForReadyRead(20000), "the probe never wrote its value");
        QCOMPARE(probe.readAll(), QByteArray("ready\n"));
        QCOMPARE(::kill(pid_t(probe.processId()), signalNumber), 0);
    }
    QVERIFY2(probe.waitForFinished(20000), "the probe did not end");
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

    QFile file(root.filePath(
        QStringLiteral("data/%1/%2")
            .arg(QString::fromLatin1(AppIdentity::applicationId), QString::fromLatin1(KeyValueStore::fileName))));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value(key).toString(), value);
}

QTEST_GUILESS_MAIN(TestOrderlyQuit)
#include "tst_orderlyquit.moc"
