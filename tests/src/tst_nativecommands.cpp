// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktopShell.h"
#include "src/NativeCommands.h"

#include <QCoreApplication>
#include <QTest>

namespace {
// Runs the event loop over everything posted before this call and answers the exit code one of those
// calls asked for, or `fallbackCode` if none did.
int runEventLoop(int fallbackCode)
{
    // Not qApp: with Qt Widgets linked it casts to QApplication, which this test's application is not.
    QCoreApplication* const application = QCoreApplication::instance();
    const auto fallback = [fallbackCode] { QCoreApplication::exit(fallbackCode); };
    // Calls posted while the loop delivers come in its next round, so the fallback lands only after
    // everything posted so far, and only if the loop is still running by then.
    const auto postFallback = [=] { QMetaObject::invokeMethod(application, fallback, Qt::QueuedConnection); };
    QMetaObject::invokeMethod(application, postFallback, Qt::QueuedConnection);
    const int code = QCoreApplication::exec();
    QCoreApplication::removePostedEvents(application, QEvent::MetaCall);
    return code;
}

// The reply of a command the fake desktop answers at once.
NativeCommandReply replyOf(NativeCommands& commands, const QString& name)
{
    std::optional<NativeCommandReply> reply;
    commands.call(name, [&reply](const NativeCommandReply& answer) { reply = answer; });
    if (!reply)
        qWarning("No reply to %s", qUtf8Printable(name));
    return reply.value_or(NativeCommandReply{});
}
} // namespace

class TestNativeCommands : public QObject
{
    Q_OBJECT

private slots:
    void idleTimeIsAnswered_data();
    void idleTimeIsAnswered();
    void quitAnswersThenEndsTheLoopWithZero();
    void unknownCommandIsAnErrorWithoutEffect_data();
    void unknownCommandIsAnErrorWithoutEffect();
};

void TestNativeCommands::idleTimeIsAnswered_data()
{
    QTest::addColumn<std::optional<quint32>>("desktopAnswer");
    QTest::addColumn<quint32>("commandAnswer");

    QTest::newRow("known") << std::optional<quint32>(83000) << quint32(83000);
    QTest::newRow("query failed") << std::optional<quint32>(0) << quint32(0);
    QTest::newRow("cannot tell") << std::optional<quint32>() << quint32(0);
    QTest::newRow("largest") << std::optional<quint32>(0xFFFFFFFF) << quint32(0xFFFFFFFF);
}

void TestNativeCommands::idleTimeIsAnswered()
{
    QFETCH(std::optional<quint32>, desktopAnswer);
    QFETCH(quint32, commandAnswer);
    FakeDesktopShell shell;
    shell.setIdleTimeMs(desktopAnswer);
    NativeCommands commands(shell);

    const NativeCommandReply reply = replyOf(commands, QStringLiteral("get_system_idle_time"));
    QVERIFY(reply.ok);
    QCOMPARE(reply.value.typeId(), QMetaType::UInt);
    QCOMPARE(reply.value.value<quint32>(), commandAnswer);
    // A caller that asks can still tell "cannot tell" from "just now".
    std::optional<std::optional<quint32>> asked;
    commands.systemIdleTime([&asked](std::optional<quint32> idleMs) { asked = idleMs; });
    QCOMPARE(asked, std::optional<std::optional<quint32>>(desktopAnswer));
}

void TestNativeCommands::quitAnswersThenEndsTheLoopWithZero()
{
    FakeDesktopShell shell;
    NativeCommands commands(shell);

    QVERIFY(replyOf(commands, QStringLiteral("quit_app")).ok);
    QCOMPARE(runEventLoop(7), 0);
}

void TestNativeCommands::unknownCommandIsAnErrorWithoutEffect_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << QString();
    QTest::newRow("unknown") << QStringLiteral("open_settings");
    QTest::newRow("other case") << QStringLiteral("QUIT_APP");
    QTest::newRow("trailing space") << QStringLiteral("quit_app ");
    QTest::newRow("camel case") << QStringLiteral("getSystemIdleTime");
}

void TestNativeCommands::unknownCommandIsAnErrorWithoutEffect()
{
    QFETCH(QString, name);
    FakeDesktopShell shell;
    NativeCommands commands(shell);

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Unknown native command: %1").arg(name)));
    const NativeCommandReply reply = replyOf(commands, name);
    QVERIFY(!reply.ok);
    QVERIFY(!reply.error.isEmpty());
    QVERIFY(!reply.value.isValid());
    QVERIFY(shell.windowRequests().isEmpty());
    QVERIFY(shell.notifications().isEmpty());
    QVERIFY(shell.loginItemRequests().isEmpty());
    QVERIFY(shell.openedUrls().isEmpty());
    QVERIFY(shell.trayIcons().isEmpty());
    // Had an exit been posted, the loop would end with 0 before reaching this one.
    QCOMPARE(runEventLoop(7), 7);
}

QTEST_GUILESS_MAIN(TestNativeCommands)
#include "tst_nativecommands.moc"
