// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktopShell.h"
#include "src/ActivationToken.h"
#include "src/HandOver.h"
#include "src/HandOverAnswer.h"
#include "src/HandOverListener.h"
#include "src/HandOverMessage.h"
#include "src/InstanceChannel.h"

#include <QLocalSocket>
#include <QRegularExpression>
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
    // qstrncpy cuts a path that does not fit and still ends it with a null byte. A cut path binds
    // under another name, which the existence check on the full path then reports as failure.
    qstrncpy(address.sun_path, encoded.constData(), sizeof(address.sun_path));
    // Binding creates the socket file, and closing the descriptor does not remove it. As listen()
    // is never called, a later connect finds the file but is refused.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound && QFile::exists(path);
}
} // namespace

// Runs the sending and the receiving end of a hand-over in one process over a real local socket,
// and checks the message format on its own. Qt Test calls each `_data` slot first and then runs
// the test of the same name once per row.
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
    void tokenOfAMessage_data();
    void tokenOfAMessage();
    void tokenSettledByTheFirstBytes_data();
    void tokenSettledByTheFirstBytes();
    void tokenReachesTheRunningCopy_data();
    void tokenReachesTheRunningCopy();
    void tokenSentInPieces();
    void mainWindowShownWithTheToken_data();
    void mainWindowShownWithTheToken();

private:
    // A full path, so the socket lies inside the test's own folder and leaveDeadSocket() can bind
    // the very same file. Valid only after init() has made the folder.
    QString serverName() const { return m_folder->filePath(QStringLiteral("channel")); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestHandOver::init()
{
    // Qt Test calls init() before every test function and every data row, so no socket file
    // carries over. The assignment also deletes the previous folder.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestHandOver::everyStartIsReceived()
{
    // The listener must exist before the first send, since it takes up the name in its
    // constructor; no separate call starts it.
    HandOverListener listener(serverName());
    QSignalSpy received(&listener, &HandOverListener::handOverReceived);

    for (int start = 0; start < 3; ++start)
        QVERIFY(HandOver::send(serverName(), HandOverMessage::compose(QStringLiteral("/home/user"), {}, {}), 1000ms));
    // The wait runs the event loop, which the listener's socket needs in order to deliver what was
    // sent.
    QTRY_COMPARE(received.count(), 3);
}

void TestHandOver::noListenerMeansNoHandOver()
{
    QVERIFY(!HandOver::send(serverName(), QByteArrayLiteral("x"), 50ms));
    // The second case differs from the first: the file now exists, but the connection is refused.
    // Both must come back as false.
    QVERIFY(leaveDeadSocket(serverName()));
    QVERIFY(!HandOver::send(serverName(), QByteArrayLiteral("x"), 50ms));
}

void TestHandOver::deadCopysSocketIsReplaced()
{
    // A plain bind fails on a path that already exists, so the listener has to clear the dead file
    // before it can receive anything.
    QVERIFY(leaveDeadSocket(serverName()));
    HandOverListener listener(serverName());
    QSignalSpy received(&listener, &HandOverListener::handOverReceived);

    QVERIFY(HandOver::send(serverName(), QByteArrayLiteral("x"), 1000ms));
    QTRY_COMPARE(received.count(), 1);
}

void TestHandOver::messageIsBounded_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<qsizetype>("expectedSize");

    const QString folder = QStringLiteral("/home/user");
    QTest::newRow("no arguments") << QStringList() << QByteArray() << folder.size();
    // Each argument adds a separator and its own bytes: 1 + 2 for "-a" and 1 + 1 for "b" make the
    // 5, so 15 with the 10 of the folder.
    QTest::newRow("two arguments") << QStringList{QStringLiteral("-a"), QStringLiteral("b")} << QByteArray()
                                   << folder.size() + 5;
    // The 8 bytes of the token plus its mark in front and the null byte behind it.
    QTest::newRow("a token") << QStringList() << QByteArray("launch-1") << folder.size() + 10;
    QTest::newRow("one huge argument") << QStringList{QString(100000, QLatin1Char('x'))} << QByteArray("launch-1")
                                       << InstanceChannel::maxMessageBytes;
    // Uncut, this would be 10 + 5000 * 4 = 20010 bytes. Too long a message is cut to exactly the
    // limit, not refused.
    QTest::newRow("many arguments") << QStringList(5000, QStringLiteral("arg")) << QByteArray()
                                    << InstanceChannel::maxMessageBytes;
}

void TestHandOver::messageIsBounded()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, token);
    QFETCH(qsizetype, expectedSize);

    const QByteArray message = HandOverMessage::compose(QStringLiteral("/home/user"), arguments, token);
    QCOMPARE(message.size(), expectedSize);
    // The token comes first, so no argument can push it out.
    QCOMPARE(HandOverMessage::activationToken(message), token);
}

namespace {
// Messages as they reach the running copy, the token it is to take from each, and whether it refuses one.
void addMessages()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("refused");

    const QString folder = QStringLiteral("/home/user");
    // The second argument starts with the token mark on purpose: only a mark at the very start of
    // the message may introduce a token.
    const QStringList arguments{QStringLiteral("--x"), QLatin1Char(HandOverMessage::tokenMark) + QStringLiteral("y")};
    const auto compose = [&](const QByteArray& token) { return HandOverMessage::compose(folder, arguments, token); };
    const QByteArray longest(ActivationToken::maxBytes, 'a');

    QTest::newRow("token") << compose("restova-launch_1234_TIME567") << QByteArray("restova-launch_1234_TIME567")
                           << false;
    // '!' (0x21) and '~' (0x7e) are the ends of the accepted range; the space (0x20) and delete
    // (0x7f) rows below lie just outside it.
    QTest::newRow("punctuation") << compose("!~\"#\\z") << QByteArray("!~\"#\\z") << false;
    QTest::newRow("longest token") << compose(longest) << longest << false;
    QTest::newRow("no token") << compose({}) << QByteArray() << false;
    // QByteArrayLiteral keeps the embedded null bytes, where the QByteArray constructor taking a C
    // string would stop at the first one.
    QTest::newRow("earlier format") << QByteArrayLiteral("/home/user\0--token\0abc") << QByteArray() << false;
    QTest::newRow("earlier format, no folder, marked argument")
        << QByteArrayLiteral("\0") + HandOverMessage::tokenMark + QByteArrayLiteral("abc\0x") << QByteArray() << false;
    QTest::newRow("nothing at all") << QByteArray() << QByteArray() << false;
    // Without a closing null byte the end of the message ends the token.
    QTest::newRow("only the token") << HandOverMessage::tokenMark + QByteArray("abc") << QByteArray("abc") << false;
    // A mark with nothing behind it counts as a refused token, unlike a message that has no mark
    // at all.
    QTest::newRow("empty token") << HandOverMessage::tokenMark + QByteArrayLiteral("\0/home/user") << QByteArray()
                                 << true;
    QTest::newRow("one byte too long") << compose(longest + 'a') << QByteArray() << true;
    QTest::newRow("larger than a message") << compose(QByteArray(10000, 'a')) << QByteArray() << true;
    QTest::newRow("space") << compose("launch 1") << QByteArray() << true;
    QTest::newRow("tab") << compose("launch\t1") << QByteArray() << true;
    QTest::newRow("line break") << compose("launch\n1") << QByteArray() << true;
    QTest::newRow("delete") << compose("launch\x7f") << QByteArray() << true;
    QTest::newRow("not ASCII") << compose("launch-\xc3\xa9") << QByteArray() << true;
}
} // namespace

void TestHandOver::tokenOfAMessage_data()
{
    addMessages();
}

void TestHandOver::tokenOfAMessage()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, token);
    QFETCH(bool, refused);
    // ignoreMessage also fails the test when the message never comes, so a refused row proves that
    // the refusal is logged. It has to be set before the call that logs.
    if (refused)
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Ignoring the activation token of another start"));
    QCOMPARE(HandOverMessage::activationToken(message), token);
}

void TestHandOver::tokenSettledByTheFirstBytes_data()
{
    addMessages();
}

void TestHandOver::tokenSettledByTheFirstBytes()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, token);

    // The running copy answers as soon as the bytes it has settle the token: they must tell the same as the whole.
    for (qsizetype size = 0; size <= message.size(); ++size) {
        const QByteArrayView head = QByteArrayView(message).first(size);
        // Heads that do not settle the token yet are passed over, so this loop alone would accept
        // a settlesToken() that is never true; the check after it rules that out.
        if (HandOverMessage::settlesToken(head))
            QCOMPARE(HandOverMessage::activationToken(head), token);
    }
    // Within the bytes of a token's field, not after the whole of an earlier message.
    const qsizetype field = 1 + ActivationToken::maxBytes + 1;
    // The field is the mark, the longest token and its null byte. With a token one byte too long,
    // the last of these bytes is still no null byte, which already settles it as refused. The size
    // test comes first because first() must not reach past the end.
    QVERIFY(message.size() <= field || HandOverMessage::settlesToken(QByteArrayView(message).first(field)));
}

void TestHandOver::tokenReachesTheRunningCopy_data()
{
    addMessages();
}

void TestHandOver::tokenReachesTheRunningCopy()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, token);
    HandOverListener listener(serverName());
    QSignalSpy received(&listener, &HandOverListener::handOverReceived);

    QVERIFY(HandOver::send(serverName(), message, 1000ms));
    QTRY_COMPARE(received.count(), 1);
    // A refused token does not lose the hand-over: the signal still comes once, with an empty
    // token.
    QCOMPARE(received.constFirst().constFirst().toByteArray(), token);
}

void TestHandOver::tokenSentInPieces()
{
    HandOverListener listener(serverName());
    QSignalSpy received(&listener, &HandOverListener::handOverReceived);
    QLocalSocket sender;
    sender.connectToServer(serverName());
    QVERIFY(sender.waitForConnected(1000));

    // The mark and the start of a token, with no null byte to close it. The sender stays connected
    // throughout, so the end of the connection cannot be what completes the token.
    sender.write(HandOverMessage::tokenMark + QByteArray("launch"));
    QVERIFY(sender.waitForBytesWritten(1000));
    // Half a token is not yet a token: the running copy waits for the rest.
    QTest::qWait(100);
    QCOMPARE(received.count(), 0);

    // The null byte after "-1" closes the token, and both pieces must be joined to "launch-1".
    sender.write(QByteArrayLiteral("-1\0/home/user"));
    QVERIFY(sender.waitForBytesWritten(1000));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.constFirst().constFirst().toByteArray(), QByteArray("launch-1"));
}

void TestHandOver::mainWindowShownWithTheToken_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<bool>("hasMainWindow");
    QTest::addColumn<QStringList>("requests");

    QTest::newRow("launched with a token")
        << QByteArray("launch-1") << true << QStringList{"show main with token launch-1", "focus main"};
    QTest::newRow("started without one") << QByteArray() << true << QStringList{"show main", "focus main"};
    QTest::newRow("no main window") << QByteArray("launch-1") << false << QStringList();
}

void TestHandOver::mainWindowShownWithTheToken()
{
    QFETCH(QByteArray, token);
    QFETCH(bool, hasMainWindow);
    QFETCH(QStringList, requests);
    FakeDesktopShell shell;
    if (hasMainWindow) {
        WindowOptions hidden;
        // Created hidden, so that the visibility checked at the end can only come from the answer
        // to the hand-over.
        hidden.visible = false;
        shell.createWindow(QStringLiteral("main"), QStringLiteral("/"), hidden);
    }
    HandOverListener listener(serverName());
    // Connected before the spy: direct connections run in the order they were made, so once the
    // spy has counted the signal, the shell has already been asked.
    connect(&listener, &HandOverListener::handOverReceived, &shell,
            [&shell](const QByteArray& activationToken) { answerHandOver(shell, activationToken); });
    QSignalSpy received(&listener, &HandOverListener::handOverReceived);

    QVERIFY(HandOver::send(serverName(), HandOverMessage::compose(QStringLiteral("/home/user"), {}, token), 1000ms));
    QTRY_COMPARE(received.count(), 1);
    // The shell also records the window created above, while the rows list only what the answer
    // adds. Without a main window the list must stay empty, so the answer may not create one.
    if (hasMainWindow)
        requests.prepend(QStringLiteral("create main"));
    QCOMPARE(shell.windowRequests(), requests);
    QCOMPARE(shell.isWindowVisible(QStringLiteral("main")), hasMainWindow);
}

// A QCoreApplication is enough here, as the sockets need an event loop but the desktop shell is a
// fake.
QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
