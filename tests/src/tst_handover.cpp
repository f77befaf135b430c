// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/HandOver.h"
#include "src/HandOverListener.h"
#include "src/InstanceChannel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// What a copy killed while listening leaves behind: a socket file that nobody answers on.
bool leaveDeadSocket(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray encoded = QFile::encodeName(path);
    qstrncpy(address.sun_path, encoded.constData(), sizeof(address.sun_path));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}
} // namespace

class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void everyStartIsReceived();
    void noListenerMeansNoHandOver();
    void deadCopysSocketIsReplaced();
    void messageIsBounded_data();
    void messageIsBounded();

private:
    QString serverName() const { return m_folder->filePath(QStringLiteral("channel")); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestHandOver::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestHandOver::everyStartIsReceived()
{
    HandOverListener listener(serverName());
    QSignalSpy received(&listener, &HandOverListener::handOverReceived);

    for (int start = 0; start < 3; ++start)
        QVERIFY(HandOver::send(serverName(), HandOver::message(QStringLiteral("/home/user"), {}), 1000ms));
    QTRY_COMPARE(received.count(), 3);
}

void TestHandOver::noListenerMeansNoHandOver()
{
    QVERIFY(!HandOver::send(serverName(), QByteArrayLiteral("x"), 50ms));
    QVERIFY(leaveDeadSocket(serverName()));
    QVERIFY(!HandOver::send(serverName(), QByteArrayLiteral("x"), 50ms));
}

void TestHandOver::deadCopysSocketIsReplaced()
{
    QVERIFY(leaveDeadSocket(serverName()));
    HandOverListener listener(serverName());
    QSignalSpy received(&listener, &HandOverListener::handOverReceived);

    QVERIFY(HandOver::send(serverName(), QByteArrayLiteral("x"), 1000ms));
    QTRY_COMPARE(received.count(), 1);
}

void TestHandOver::messageIsBounded_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<qsizetype>("expectedSize");

    const QString folder = QStringLiteral("/home/user");
    QTest::newRow("no arguments") << QStringList() << folder.size();
    QTest::newRow("two arguments") << QStringList{QStringLiteral("-a"), QStringLiteral("b")} << folder.size() + 5;
    QTest::newRow("one huge argument") << QStringList{QString(100000, QLatin1Char('x'))}
                                       << InstanceChannel::maxMessageBytes;
    QTest::newRow("many arguments") << QStringList(5000, QStringLiteral("arg")) << InstanceChannel::maxMessageBytes;
}

void TestHandOver::messageIsBounded()
{
    QFETCH(QStringList, arguments);
    QFETCH(qsizetype, expectedSize);

    const QByteArray message = HandOver::message(QStringLiteral("/home/user"), arguments);
    QCOMPARE(message.size(), expectedSize);
    QVERIFY(message.startsWith("/home/user"));
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
