// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "FakeClock.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QMutex>
#include <QTest>

namespace {

// The arguments of one Notify call in the order D-Bus passes them, then the id. Notify() fills it
// by position, so a field moved here has to move there too.
struct ReceivedNotification
{
    QString appName;
    uint replacesId;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
    uint id; // as answered
};

// A notification daemon that takes every call down, and can play a hung one that never answers. Without
// capabilities it plays an old daemon that does not know the question.
class FakeNotificationDaemon : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // No capabilities and an empty list differ: without a value GetCapabilities() answers with an
    // error, with an empty list it answers that the daemon can do nothing special.
    explicit FakeNotificationDaemon(bool hung, std::optional<QStringList> capabilities = std::nullopt)
        : m_hung(hung), m_capabilities(std::move(capabilities))
    {
    }

    // Returns a copy made under the lock, because the daemon takes its calls on another thread
    // while the test reads.
    QList<ReceivedNotification> received() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }
    int capabilityQuestions() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_capabilityQuestions;
    }

public slots:
    QStringList GetCapabilities()
    {
        const QMutexLocker lock(&m_mutex);
        // Counted before the answer is chosen, so a question answered with an error counts as
        // well.
        ++m_capabilityQuestions;
        // Once an error reply is sent, Qt D-Bus sends no reply of its own, and the value returned
        // below is dropped.
        if (!m_capabilities)
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return m_capabilities.value_or(QStringList());
    }

    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        const QMutexLocker lock(&m_mutex);
        // Each call takes the next id, so two notifications get 7 and 8 and can be told apart by
        // the signals that name them.
        const uint id = m_nextId++;
        m_received << ReceivedNotification{appName, replacesId, icon, summary, body, actions, hints, timeout, id};
        // A delayed reply keeps Qt from sending the returned id, and no one sends it later, so the
        // caller waits. The call is taken down all the same, which lets a test see that it
        // arrived.
        if (m_hung)
            setDelayedReply(true);
        return id;
    }

private:
    const bool m_hung;
    const std::optional<QStringList> m_capabilities;
    // Mutable, so that the const readers can lock it. It guards the list, the count of questions
    // and the next id; the two members above it are const and need no lock.
    mutable QMutex m_mutex;
    QList<ReceivedNotification> m_received;
    int m_capabilityQuestions = 0;
    uint m_nextId = 7;
};

// The returned service owns the fake. The pointer handed out through daemon is borrowed and valid
// only while that service lives, so a test has to keep both.
std::unique_ptr<BusService> serveDaemon(FakeNotificationDaemon*& daemon, bool hung,
                                        std::optional<QStringList> capabilities = std::nullopt)
{
    auto object = std::make_unique<FakeNotificationDaemon>(hung, std::move(capabilities));
    // Taken before the object is moved into the service, after which the unique_ptr is empty.
    daemon = object.get();
    return std::make_unique<BusService>(QStringLiteral("org.freedesktop.Notifications"),
                                        QStringLiteral("/org/freedesktop/Notifications"), std::move(object));
}

const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString notificationsInterface = QStringLiteral("org.freedesktop.Notifications");

QDBusMessage actionInvoked(uint id, const QString& key)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(notificationsPath, notificationsInterface, QStringLiteral("ActionInvoked"));
    // The signal carries the id and then the key of the action, and the id has to be a uint to
    // give the D-Bus signature "us".
    signal << id << key;
    return signal;
}

// Sent from the daemon's own thread, so after every answer it has given so far.
void sendFrom(const BusService& service, FakeNotificationDaemon* daemon, const QDBusMessage& signal)
{
    // The lambda holds copies, as it runs after this function has returned. Queued calls to one
    // object run in the order they were posted, so two signals sent one after the other leave in
    // that order.
    QMetaObject::invokeMethod(
        daemon, [connection = service.connection(), signal] { connection.send(signal); }, Qt::QueuedConnection);
}

// Pairs of key and label. The user sees the label; the key is what comes back in ActionInvoked and
// reaches the handler.
const NoticeActions breakActions{{QStringLiteral("postpone"), QStringLiteral("Postpone")},
                                 {QStringLiteral("skip"), QStringLiteral("Skip this one")}};
const QStringList actionCapabilities{"body", "actions"};

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    void deliveredToTheDaemon();
    void withoutDaemonFailsAtOnce();
    void hungDaemonTimesOut();
    void failureWithoutHandlerIsLogged();
    void bodyEscapedWhereMarkupIsRead_data();
    void bodyEscapedWhereMarkupIsRead();
    void capabilitiesAskedOnce();
    void actionsSentWhereShown_data();
    void actionsSentWhereShown();
    void pressedActionReachesItsHandler();
    void strayActionsIgnored_data();
    void strayActionsIgnored();

private:
    std::unique_ptr<QtDesktopShell> makeShell();

    FakeClock m_clock;
    // Shared by the tests in which the daemon's capabilities make no difference. Declared after
    // the clock, because the clock is passed to its constructor and has to exist by then.
    QtDesktopShell m_shell{[](const QString&, const QString&) { return nullptr; }, m_clock};
};

// For tests that depend on what the daemon says it can do: a new shell has not asked any daemon
// yet.
std::unique_ptr<QtDesktopShell> TestNotifications::makeShell()
{
    return std::make_unique<QtDesktopShell>([](const QString&, const QString&) { return nullptr; }, m_clock);
}

void TestNotifications::deliveredToTheDaemon()
{
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false);
    QVERIFY(service->isServing());
    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Eye Rest in 2 minutes."));

    // The call goes out without waiting, so the event loop has to run until the daemon has taken
    // it down.
    QTRY_COMPARE(daemon->received().size(), 1);
    const ReceivedNotification notification = daemon->received().constFirst();
    QCOMPARE(notification.appName, QStringLiteral("Restova"));
    QCOMPARE(notification.summary, QStringLiteral("Restova"));
    QCOMPARE(notification.body, QStringLiteral("Eye Rest in 2 minutes."));
    // Zero asks for a new notification instead of replacing one on the screen.
    QCOMPARE(notification.replacesId, 0u);
    QVERIFY2(notification.icon.isEmpty(), "no icon");
    QVERIFY2(notification.actions.isEmpty(), "no actions");
    // -1 leaves it to the daemon how long the notification stays.
    QCOMPARE(notification.timeout, -1);
}

void TestNotifications::withoutDaemonFailsAtOnce()
{
    std::optional<QString> failure;
    // No daemon is served in this test, so the name has no owner on the bus. The handler writes to
    // a local, which has to live until the answer comes.
    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Time for a break!"),
                             [&failure](const QString& error) { failure = error; });
    QVERIFY2(!failure, "the answer comes later, never from inside the call");

    // Far below the call's own timeout: the bus answers at once that nobody owns the name.
    QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 2000);
    QVERIFY(failure->contains(QStringLiteral("org.freedesktop.Notifications")));
}

void TestNotifications::hungDaemonTimesOut()
{
    FakeNotificationDaemon* daemon = nullptr;
    // Only Notify hangs. The question about capabilities is still answered, with an error, so the
    // shell gets as far as sending the notification.
    const auto service = serveDaemon(daemon, true);
    QVERIFY(service->isServing());
    std::optional<QString> failure;

    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Time for a break!"),
                             [&failure](const QString& error) { failure = error; });

    // Once the call has arrived, a failure can only come from the missing answer and not from a
    // missing daemon.
    QTRY_COMPARE(daemon->received().size(), 1);
    QVERIFY(!failure);
    // Well before D-Bus's own 25 s.
    QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 10000);
}

void TestNotifications::failureWithoutHandlerIsLogged()
{
    const LogCapture log;
    // No daemon and no failure handler: the log is the only place left for the error. The pattern
    // also asks for some text after the colon.
    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Time for a break!"));
    QTRY_VERIFY(log.contains(QRegularExpression(QStringLiteral("^Notification failed: .+"))));
}

void TestNotifications::bodyEscapedWhereMarkupIsRead_data()
{
    // Optional, so that a row can stand for a daemon that does not answer the question at all.
    QTest::addColumn<std::optional<QStringList>>("capabilities");
    QTest::addColumn<QString>("expectedBody");

    // A daemon that reads markup would take the plain "<Cake>" for a tag; one that does not would
    // show "&amp;" as it stands. So the same body has to be sent in two forms.
    const QString markup = QStringLiteral("Tea &amp; &lt;Cake&gt; in 2 minutes.");
    const QString plain = QStringLiteral("Tea & <Cake> in 2 minutes.");
    QTest::newRow("reads markup") << std::optional(QStringList{"body", "body-markup", "persistence"}) << markup;
    QTest::newRow("plain text only") << std::optional(QStringList{"body", "persistence"}) << plain;
    // A daemon that fails the question is treated as one that shows plain text.
    QTest::newRow("does not say") << std::optional<QStringList>() << plain;
}

void TestNotifications::bodyEscapedWhereMarkupIsRead()
{
    QFETCH(std::optional<QStringList>, capabilities);
    QFETCH(QString, expectedBody);
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false, capabilities);
    QVERIFY(service->isServing());
    // A shell of its own: what a daemon tells is kept for the shell's life.
    const auto shell = makeShell();

    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("Tea & <Cake> in 2 minutes."));

    QTRY_COMPARE(daemon->received().size(), 1);
    // The body depends on the capabilities; the summary, checked next, is sent as given in every
    // row.
    QCOMPARE(daemon->received().constFirst().body, expectedBody);
    QCOMPARE(daemon->received().constFirst().summary, QStringLiteral("Restova"));
}

void TestNotifications::capabilitiesAskedOnce()
{
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false, QStringList{"body", "body-markup"});
    QVERIFY(service->isServing());
    const auto shell = makeShell();

    // Two before the answer, one after it.
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("A & B"));
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("C < D"));
    // Both bodies have to be escaped, which takes the daemon's answer, so once both have arrived
    // the shell knows the capabilities and the third goes out with them known.
    QTRY_COMPARE(daemon->received().size(), 2);
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("E > F"));
    QTRY_COMPARE(daemon->received().size(), 3);

    QStringList bodies;
    for (const ReceivedNotification& notification : daemon->received())
        bodies << notification.body;
    // The order is checked too: the two shown before the answer still arrive first and in the
    // order they were shown.
    QCOMPARE(bodies, (QStringList{"A &amp; B", "C &lt; D", "E &gt; F"}));
    // Neither the second notification, shown while the question was open, nor the third asks
    // again.
    QCOMPARE(daemon->capabilityQuestions(), 1);
}

void TestNotifications::actionsSentWhereShown_data()
{
    QTest::addColumn<std::optional<QStringList>>("capabilities");
    QTest::addColumn<QStringList>("expected");

    // The pairs are sent as one flat list of key, label, key, label.
    QTest::newRow("shows actions") << std::optional(actionCapabilities)
                                   << QStringList{"postpone", "Postpone", "skip", "Skip this one"};
    // Without the "actions" capability the list is sent empty, and the notification itself still
    // goes out.
    QTest::newRow("without actions") << std::optional(QStringList{"body", "body-markup"}) << QStringList();
    QTest::newRow("does not say") << std::optional<QStringList>() << QStringList();
}

void TestNotifications::actionsSentWhereShown()
{
    QFETCH(std::optional<QStringList>, capabilities);
    QFETCH(QStringList, expected);
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false, capabilities);
    QVERIFY(service->isServing());
    const auto shell = makeShell();

    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("Eye Rest in 2 minutes."), {}, breakActions,
                            [](const QString&) {});

    QTRY_COMPARE(daemon->received().size(), 1);
    QCOMPARE(daemon->received().constFirst().actions, expected);
}

void TestNotifications::pressedActionReachesItsHandler()
{
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false, actionCapabilities);
    QVERIFY(service->isServing());
    const auto shell = makeShell();
    QStringList pressed;

    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("Eye Rest in 2 minutes."), {}, breakActions,
                            [&pressed](const QString& key) { pressed << key; });
    QTRY_COMPARE(daemon->received().size(), 1);
    // The id is taken from what the daemon answered. The signal leaves after that answer, so the
    // shell can already match the id to the handler when the press arrives.
    sendFrom(*service, daemon, actionInvoked(daemon->received().constFirst().id, QStringLiteral("postpone")));

    QTRY_COMPARE(pressed, QStringList{"postpone"});
}

void TestNotifications::strayActionsIgnored_data()
{
    // The text picks the branch in strayActionsIgnored(). A value with no branch of its own falls
    // through to the forging one, so a new kind of stray needs a branch as well.
    QTest::addColumn<QString>("stray");

    QTest::newRow("a key never offered") << "unknown key";
    QTest::newRow("an id never shown") << "unknown id";
    QTest::newRow("a notification closed") << "closed";
    QTest::newRow("another program, to all") << "forged to all";
    QTest::newRow("another program, to us") << "forged to us";
}

void TestNotifications::strayActionsIgnored()
{
    QFETCH(QString, stray);
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false, actionCapabilities);
    QVERIFY(service->isServing());
    const auto shell = makeShell();
    QStringList pressedFirst;
    QStringList pressedSecond;
    // The first notification is the one the strays aim at; the second has its own handler and
    // gives the genuine press at the end.
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("Eye Rest in 2 minutes."), {}, breakActions,
                            [&pressedFirst](const QString& key) { pressedFirst << key; });
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("Stretch in 2 minutes."), {}, breakActions,
                            [&pressedSecond](const QString& key) { pressedSecond << key; });
    QTRY_COMPARE(daemon->received().size(), 2);
    // The daemon takes calls down in the order they arrive, so the first entry belongs to the
    // first notification.
    const uint first = daemon->received().at(0).id;
    const uint second = daemon->received().at(1).id;

    if (stray == QLatin1String("unknown key")) {
        // The id is right, but the key is neither "postpone" nor "skip".
        sendFrom(*service, daemon, actionInvoked(first, QStringLiteral("delete")));
    } else if (stray == QLatin1String("unknown id")) {
        // With ids 7 and 8 given out this names 108, which belongs to no notification.
        sendFrom(*service, daemon, actionInvoked(second + 100, QStringLiteral("postpone")));
    } else if (stray == QLatin1String("closed")) {
        QDBusMessage closed =
            QDBusMessage::createSignal(notificationsPath, notificationsInterface, QStringLiteral("NotificationClosed"));
        closed << first << 2u; // dismissed by the user
        sendFrom(*service, daemon, closed);
        // The same press would count while the notification is open. Queued behind the closing
        // signal, it reaches the shell after it.
        sendFrom(*service, daemon, actionInvoked(first, QStringLiteral("postpone")));
    } else {
        const QString name = QStringLiteral("forger");
        {
            // A connection of its own has another unique name on the bus, which is what makes it a
            // stranger; sessionBus() would be shared with the rest of the process. The block ends
            // the handle before disconnectFromBus(), as a connection still referred to stays open.
            QDBusConnection forger = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            QVERIFY(forger.isConnected());
            QDBusMessage forged = actionInvoked(first, QStringLiteral("postpone"));
            // A signal to all reaches only those whose match rule fits it, while one addressed to
            // a connection is delivered without any rule. So the second kind can get past a rule
            // that names the sender.
            if (stray == QLatin1String("forged to us")) {
                forged =
                    QDBusMessage::createTargetedSignal(QDBusConnection::sessionBus().baseService(), notificationsPath,
                                                       notificationsInterface, QStringLiteral("ActionInvoked"));
                forged << first << QStringLiteral("postpone");
            }
            QVERIFY(forger.send(forged));
            // The bus answers only after it has routed what came before.
            const QDBusMessage answer = forger.call(QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
            // Without a proper reply the round trip would not show that the forged signal has been
            // routed.
            QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
        }
        QDBusConnection::disconnectFromBus(name);
    }
    // Comes after the stray one, so that one has been dealt with once this is heard.
    sendFrom(*service, daemon, actionInvoked(second, QStringLiteral("skip")));

    QTRY_COMPARE(pressedSecond, QStringList{"skip"});
    // Checked last, because an empty list means something only after the later press has been
    // heard.
    QCOMPARE(pressedFirst, QStringList());
}

// On a desktop's own session bus a real daemon would own the name, and the tests that need it
// unowned would fail.
RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestNotifications)
#include "tst_notifications.moc"
