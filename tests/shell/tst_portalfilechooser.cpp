// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "FakeClock.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMutex>
#include <QTest>

namespace {

const QString portalName = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// The portal's filters, read back from the wire as "name: kind pattern, ...; ...".
QString describeFilters(const QVariant& value)
{
    // Qt does not know this nested type, so the value arrives as a QDBusArgument that has to be
    // read step by step.
    const auto filters = value.value<QDBusArgument>();
    // Checked before reading, as the steps below fit this signature alone. Another one is returned
    // as text, so the comparison in the test fails and shows it.
    if (filters.currentSignature() != QLatin1String("a(sa(us))"))
        return QStringLiteral("signature ") + filters.currentSignature();
    QStringList described;
    filters.beginArray();
    // atEnd() speaks of the innermost container that is open, so each begin needs its end before
    // the loop around it asks again.
    while (!filters.atEnd()) {
        QString name;
        QStringList patterns;
        filters.beginStructure();
        filters >> name;
        filters.beginArray();
        while (!filters.atEnd()) {
            uint kind = 0;
            QString pattern;
            filters.beginStructure();
            filters >> kind >> pattern;
            filters.endStructure();
            // A filter "CSV files" with the one pattern (0, "*.csv") comes out as "CSV files: 0
            // *.csv".
            patterns << QStringLiteral("%1 %2").arg(kind).arg(pattern);
        }
        filters.endArray();
        filters.endStructure();
        described << name + QStringLiteral(": ") + patterns.join(QStringLiteral(", "));
    }
    filters.endArray();
    return described.join(QStringLiteral("; "));
}

struct SaveFileCall
{
    // The unique bus name of the shell's connection, kept so that a forged signal can be addressed
    // to it.
    QString caller;
    QString parentWindow;
    QString title;
    QString token;
    QString currentName;
    // Kept as a QVariant, so that an option left out or sent with another type is not taken for a
    // plain false.
    QVariant modal;
    QString filters;
    // The request object the portal answers with and sends the Response from.
    QString requestPath;
};

// The file chooser interface of the desktop portal. It puts its request where the documentation says, or, as
// portals older than the handle token did, at a path of its own; it may hold its answer to the call back.
class FakeFileChooserPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")

public:
    // documentedPath chooses where the request is put; holdsAnswer keeps the reply to SaveFile
    // back until a test sends heldAnswer().
    FakeFileChooserPortal(bool documentedPath, bool holdsAnswer)
        : m_documentedPath(documentedPath), m_holdsAnswer(holdsAnswer)
    {
    }

    // A copy made under the lock, as SaveFile() writes on the fake's thread. Empty until the first
    // call arrives; after that it holds the latest one.
    std::optional<SaveFileCall> call() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_call;
    }
    // The answer to the call held back; read on the fake's thread.
    QDBusMessage heldAnswer() const { return m_heldCall.createReply(QVariant::fromValue(objectPath())); }

public slots:
    QDBusObjectPath SaveFile(const QString& parentWindow, const QString& title, const QVariantMap& options)
    {
        // The documented path is made from the caller's unique name without its colon and with
        // underscores for dots: ":1.42" becomes "1_42", and the path ends in "request/1_42/" and
        // the token.
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        // The other path has nothing to do with the caller's name or token, so the shell can learn
        // it only from the answer to its call.
        const QString path = m_documentedPath
                                 ? QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token)
                                 : QStringLiteral("/org/freedesktop/portal/desktop/request/1_999/t");
        {
            // The lock ends with this block, because objectPath() below locks the same mutex again
            // through call(), and a QMutex is not recursive.
            const QMutexLocker lock(&m_mutex);
            m_call = SaveFileCall{message().service(),
                                  parentWindow,
                                  title,
                                  token,
                                  options.value(QStringLiteral("current_name")).toString(),
                                  options.value(QStringLiteral("modal")),
                                  describeFilters(options.value(QStringLiteral("filters"))),
                                  path};
        }
        // Set after the call can already be seen by the test. That is fine in this order: a queued
        // heldAnswer() runs on this same thread, so not before this slot has returned.
        if (m_holdsAnswer) {
            // Qt then drops the path returned below, and the caller waits until heldAnswer() is
            // sent.
            setDelayedReply(true);
            m_heldCall = message();
        }
        return objectPath();
    }

private:
    // Requires that a call has been taken down; the optional is read without a check.
    QDBusObjectPath objectPath() const { return QDBusObjectPath(call()->requestPath); }

    const bool m_documentedPath;
    const bool m_holdsAnswer;
    mutable QMutex m_mutex;
    // Shared between the test and the fake's thread, so guarded by the mutex, unlike the held
    // message, which stays on the fake's thread.
    std::optional<SaveFileCall> m_call;
    QDBusMessage m_heldCall;
};

// A Response carries a code and a map of results: 0 for a choice made, 1 for one cancelled by the
// user, 2 for one that ended in another way.
QDBusMessage responseSignal(const QString& path, uint code, const QStringList& uris)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, requestInterface, QStringLiteral("Response"));
    QVariantMap results;
    // An empty list leaves the key out altogether, which is how a success without any file is
    // played.
    if (!uris.isEmpty())
        results.insert(QStringLiteral("uris"), uris);
    signal << code << results;
    return signal;
}

struct Portal
{
    // The defaults give a portal that uses the documented path and answers the call at once.
    explicit Portal(bool documentedPath = true, bool holdsAnswer = false)
    {
        auto object = std::make_unique<FakeFileChooserPortal>(documentedPath, holdsAnswer);
        // Borrowed: the service owns the fake once it is moved in, so this pointer is valid as
        // long as the service lives.
        chooser = object.get();
        service = std::make_unique<BusService>(portalName, portalPath, std::move(object));
    }

    // From the fake's own thread, after every answer it has given so far.
    void respond(uint code, const QStringList& uris) const
    {
        // The signal is built now, on the caller's thread, from the latest call, and only sent
        // later. So a call has to have arrived, and a second call taken before the sending does
        // not change the path.
        QMetaObject::invokeMethod(
            chooser,
            [connection = service->connection(), signal = responseSignal(chooser->call()->requestPath, code, uris)] {
                connection.send(signal);
            },
            Qt::QueuedConnection);
    }
    void answerCall() const
    {
        // The answer is built inside the lambda, because the held message may be read on the
        // fake's thread alone.
        QMetaObject::invokeMethod(
            chooser, [connection = service->connection(), fake = chooser] { connection.send(fake->heldAnswer()); },
            Qt::QueuedConnection);
    }

    FakeFileChooserPortal* chooser;
    std::unique_ptr<BusService> service;
};

// A Response sent by a program that does not own the portal's name, passed on by the bus before this returns.
void forgeResponse(const QString& path, const QString& target, const QString& uri)
{
    const QString name = QStringLiteral("stranger");
    {
        // A second connection has a unique name of its own, so the bus marks its signals with a
        // sender that is not the portal. The block ends the handle before the connection is
        // dropped by name.
        QDBusConnection stranger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        QVERIFY(stranger.isConnected());
        // Path, interface and code are those of a genuine success; the sender is the one thing
        // that differs.
        QDBusMessage forged = responseSignal(path, 0, {uri});
        // An empty target sends the signal to all. For one receiver a new message is made, as the
        // receiver is set on creation, and the arguments are copied over.
        if (!target.isEmpty()) {
            QDBusMessage targeted =
                QDBusMessage::createTargetedSignal(target, path, requestInterface, QStringLiteral("Response"));
            targeted.setArguments(forged.arguments());
            forged = targeted;
        }
        QVERIFY(stranger.send(forged));
        // The bus answers only after it has routed what came before.
        const QDBusMessage answer = stranger.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
    }
    QDBusConnection::disconnectFromBus(name);
}

using Answers = QList<SaveFileAnswer>;
using Outcome = SaveFileAnswer::Outcome;

// The answer expected for a choice made: a local path, not the URI the portal sends.
SaveFileAnswer pickedAt(const QString& path)
{
    return {Outcome::Picked, path};
}

// No path goes with a cancelled or a failed choice, so a path left in the answer makes the
// comparison fail.
const SaveFileAnswer cancelled{Outcome::Cancelled, {}};
const SaveFileAnswer failed{Outcome::Failed, {}};

} // namespace

class TestPortalFileChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void asksThePortal();
    void answers_data();
    void answers();
    void eachChoiceAnsweredOnce();
    void strangersIgnored_data();
    void strangersIgnored();
    void portalGoneMidChoiceFails();
    void withoutPortalTheChoiceFails();

private:
    bool choose();

    FakeClock m_clock;
    std::unique_ptr<QtDesktopShell> m_shell;
    // Filled by the callback from choose() as answers arrive. A list and not a single value, so
    // that a second answer to one choice shows.
    Answers m_answers;
};

void TestPortalFileChooser::init()
{
    // A new shell for each test function and row, so no request is left open from the one before.
    m_shell = std::make_unique<QtDesktopShell>([](const QString&, const QString&) { return nullptr; }, m_clock);
    m_answers.clear();
}

void TestPortalFileChooser::cleanup()
{
    // Runs after the test's own locals, the portal among them, are gone.
    m_shell.reset();
}

// The result says only that the question could be put. The answer comes later through the
// callback, a failure included, as withoutPortalTheChoiceFails() shows.
bool TestPortalFileChooser::choose()
{
    return m_shell->chooseSaveFile(QStringLiteral("Export the break history"), QStringLiteral("restova-history.csv"),
                                   [this](const SaveFileAnswer& answer) { m_answers << answer; });
}

void TestPortalFileChooser::asksThePortal()
{
    const Portal portal;
    QVERIFY(portal.service->isServing());

    QVERIFY(choose());

    // The call is sent without waiting for the portal, so the event loop runs until the fake has
    // it.
    QTRY_VERIFY(portal.chooser->call());
    const SaveFileCall call = *portal.chooser->call();
    // An empty string tells the portal that the dialog has no parent window.
    QCOMPARE(call.parentWindow, QString());
    QCOMPARE(call.title, QStringLiteral("Export the break history"));
    QCOMPARE(call.currentName, QStringLiteral("restova-history.csv"));
    QCOMPARE(call.modal, QVariant(true));
    QCOMPARE(call.filters, QStringLiteral("CSV files: 0 *.csv"));
    QVERIFY2(!call.token.isEmpty(), "a handle token, so the request's path is known before the call");
    // The portal has taken the call but sent no Response, so the choice is still open.
    QVERIFY(m_answers.isEmpty());
}

void TestPortalFileChooser::answers_data()
{
    QTest::addColumn<bool>("documentedPath");
    QTest::addColumn<bool>("respondsBeforeAnswering");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QStringList>("uris");
    QTest::addColumn<SaveFileAnswer>("expected");
    QTest::addColumn<QString>("logged");

    // The URI spells the path in percent-encoded UTF-8: %20 is the space, %E2%80%93 the dash and
    // %C3%A9 the accented letter. The expected path has them decoded.
    const SaveFileAnswer picked = pickedAt(QStringLiteral("/home/someone/Pausen – Café.csv"));
    // Two files are named, and the first one is the answer.
    const QStringList pickedUris{QStringLiteral("file:///home/someone/Pausen%20%E2%80%93%20Caf%C3%A9.csv"),
                                 QStringLiteral("file:///home/someone/second.csv")};
    QTest::newRow("picked") << true << false << 0u << pickedUris << picked << QString();
    QTest::newRow("picked, on a path of the portal's own") << false << false << 0u << pickedUris << picked << QString();
    // The Response overtakes the answer to the call and must not be lost, although the call is
    // still open when it comes.
    QTest::newRow("picked, told before the call's answer") << true << true << 0u << pickedUris << picked << QString();
    QTest::newRow("cancelled") << true << false << 1u << QStringList() << cancelled << QString();
    QTest::newRow("failed") << true << false << 2u << QStringList() << failed << QStringLiteral("response 2");
    // The code says success, but without a file there is nothing to save to, so it counts as a
    // failure.
    QTest::newRow("no file named") << true << false << 0u << QStringList() << failed << QStringLiteral("named no file");
    // A web address has no path on this machine.
    QTest::newRow("not a local file") << true << false << 0u << QStringList{"https://example.org/history.csv"} << failed
                                      << QStringLiteral("no local file");
}

void TestPortalFileChooser::answers()
{
    QFETCH(bool, documentedPath);
    QFETCH(bool, respondsBeforeAnswering);
    QFETCH(uint, code);
    QFETCH(QStringList, uris);
    QFETCH(SaveFileAnswer, expected);
    QFETCH(QString, logged);
    // A portal that is to respond first has to hold its answer back, so the one flag drives both.
    const Portal portal(documentedPath, respondsBeforeAnswering);
    QVERIFY(portal.service->isServing());
    const LogCapture log;

    QVERIFY(choose());
    QTRY_VERIFY(portal.chooser->call());
    // Queued on the fake's thread, so it leaves after the slot has returned. Where the answer is
    // held, answerCall() is queued behind it, which puts the Response first.
    portal.respond(code, uris);
    if (respondsBeforeAnswering)
        portal.answerCall();

    QTRY_COMPARE(m_answers.size(), 1);
    QCOMPARE(m_answers.constFirst(), expected);
    const QRegularExpression failure(QStringLiteral("file chooser"));
    // With no text expected, the log has to be free of anything about the file chooser; otherwise
    // it has to hold the text, escaped so that it is matched literally.
    if (logged.isEmpty())
        QVERIFY2(!log.contains(failure), "a choice made or cancelled is not a failure");
    else
        QVERIFY(log.contains(QRegularExpression(QRegularExpression::escape(logged))));
}

void TestPortalFileChooser::eachChoiceAnsweredOnce()
{
    const Portal portal;
    QVERIFY(portal.service->isServing());
    QVERIFY(choose());
    QTRY_VERIFY(portal.chooser->call());
    portal.respond(0, {QStringLiteral("file:///home/someone/first.csv")});
    QTRY_COMPARE(m_answers.size(), 1);
    // The fake still holds the first call when the second is made, so only a changed token shows
    // that the second has arrived.
    const QString firstToken = portal.chooser->call()->token;

    // The first request's Response again, sent before the portal takes the second call.
    portal.respond(0, {QStringLiteral("file:///home/someone/again.csv")});
    QVERIFY(choose());
    QTRY_VERIFY(portal.chooser->call()->token != firstToken);
    // Cancelled, so that the genuine second answer cannot be mistaken for the repeated one, which
    // names again.csv.
    portal.respond(1, {});

    QTRY_COMPARE(m_answers.size(), 2);
    // A repeated Response taken for the second choice would show here as a picked again.csv.
    QCOMPARE(m_answers, (Answers{pickedAt(QStringLiteral("/home/someone/first.csv")), cancelled}));
}

void TestPortalFileChooser::strangersIgnored_data()
{
    QTest::addColumn<bool>("targeted");
    // Also tells the portal to hold its answer, so that the forged Response arrives while the call
    // is open.
    QTest::addColumn<bool>("beforeTheCallsAnswer");

    QTest::newRow("to all") << false << false;
    QTest::newRow("to us") << true << false;
    QTest::newRow("before the portal answered the call") << true << true;
}

void TestPortalFileChooser::strangersIgnored()
{
    QFETCH(bool, targeted);
    QFETCH(bool, beforeTheCallsAnswer);
    const Portal portal(true, beforeTheCallsAnswer);
    QVERIFY(portal.service->isServing());

    QVERIFY(choose());
    QTRY_VERIFY(portal.chooser->call());
    const SaveFileCall call = *portal.chooser->call();
    // Sent to the right path, and routed by the bus before the genuine Response is queued, so a
    // shell that believed it would report planted.csv first.
    forgeResponse(call.requestPath, targeted ? call.caller : QString(), QStringLiteral("file:///tmp/planted.csv"));
    // Released after the forgery and before the genuine Response, which makes the order forged,
    // answer, genuine.
    if (beforeTheCallsAnswer)
        portal.answerCall();
    portal.respond(0, {QStringLiteral("file:///home/someone/history.csv")});

    QTRY_COMPARE(m_answers.size(), 1);
    QCOMPARE(m_answers.constFirst(), pickedAt(QStringLiteral("/home/someone/history.csv")));
}

void TestPortalFileChooser::portalGoneMidChoiceFails()
{
    // On the heap, so that the portal can be taken away in the middle of the test.
    auto portal = std::make_unique<Portal>();
    QVERIFY(portal->service->isServing());
    const LogCapture log;
    QVERIFY(choose());
    QTRY_VERIFY(portal->chooser->call());
    // A stranger's Response is judged, and said ignored, only once the portal's answer to the call has come.
    const SaveFileCall call = *portal->chooser->call();
    forgeResponse(call.requestPath, call.caller, QStringLiteral("file:///tmp/planted.csv"));
    // This message therefore shows that the answer to the call is in. What follows is a portal
    // lost while the user is choosing, not a call that failed.
    QTRY_VERIFY(log.contains(QRegularExpression(QStringLiteral("not the desktop portal, was ignored"))));

    // Ends the service with the request still open, so no Response can come any more and the
    // choice has to be ended without one.
    portal.reset();

    QTRY_COMPARE(m_answers, Answers{failed});
    QVERIFY(log.contains(QRegularExpression(QStringLiteral("went away"))));
}

void TestPortalFileChooser::withoutPortalTheChoiceFails()
{
    const LogCapture log;
    // No portal is served, yet the question counts as put; the failure arrives through the
    // callback.
    QVERIFY(choose());
    QTRY_COMPARE(m_answers, Answers{failed});
    QVERIFY(log.contains(QRegularExpression(QStringLiteral("file chooser failed"))));
}

// On a desktop's own session bus a real portal could answer and open its dialog, and the test
// without a portal would not fail as expected.
RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestPortalFileChooser)

#include "tst_portalfilechooser.moc"
