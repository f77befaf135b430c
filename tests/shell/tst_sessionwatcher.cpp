// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "FakeLogind.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"
#include "shell/SessionWatcher.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

#include <unistd.h>

namespace {

const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Each screen saver name does double duty below: it is handed to BusService as the name and is
// also the interface of the signals sent and forged.
const QString freedesktopScreenSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString gnomeScreenSaver = QStringLiteral("org.gnome.ScreenSaver");
const QString gnomeScreenSaverPath = QStringLiteral("/org/gnome/ScreenSaver");

// The answer to GetActive is fixed when the object is made. A later ActiveChanged signal does not
// alter it, so a test that turns the screen saver on or off tells the watcher through signals
// alone.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(bool active) : m_active(active) {}

    int questions() const { return m_questions; }

public slots:
    bool GetActive()
    {
        // Counted before the answer leaves, so a test may see the question while the reply is
        // still on its way. Signals stay in order all the same, because sendFrom queues them
        // behind this call.
        ++m_questions;
        return m_active;
    }

private:
    const bool m_active;
    // Atomic because the bus calls GetActive in the fake's thread while the test polls questions()
    // from its own.
    std::atomic<int> m_questions = 0;
};

// Only the class info differs: the same GetActive has to be found under GNOME's interface name.
class FakeGnomeScreenSaver : public FakeScreenSaver
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.ScreenSaver")

public:
    using FakeScreenSaver::FakeScreenSaver;
};

QString systemBusAddress()
{
    return qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
}

// Sent from the fake's own thread, after every answer it has given so far.
void sendFrom(const BusService& service, QObject* fake, const QDBusMessage& signal)
{
    // The fake is the context object, so the lambda runs in its thread, and the queued call waits
    // until a GetActive in progress has returned. Connection and signal are captured by value
    // because this function is over before the lambda runs.
    QMetaObject::invokeMethod(
        fake, [connection = service.connection(), signal] { connection.send(signal); }, Qt::QueuedConnection);
}

// A fake screen saver together with the service that puts it on the bus. Tests wait for isAsked()
// before they call activeChanged(), so that the state at the start and the changes after it arrive
// in that order.
struct ScreenSaver
{
    ScreenSaver(const QString& name, const QString& path, bool active) : path(path), interface(name)
    {
        std::unique_ptr<FakeScreenSaver> object;
        if (name == gnomeScreenSaver)
            object = std::make_unique<FakeGnomeScreenSaver>(active);
        else
            object = std::make_unique<FakeScreenSaver>(active);
        // Taken before ownership moves into the service. The pointer does not own the fake; it is
        // kept to read the count of questions and to name the thread that signals are sent from.
        saver = object.get();
        service = std::make_unique<BusService>(name, path, std::move(object));
    }

    // Broadcasts the change from the connection that serves the fake, unlike forge(), which sends
    // the same signal from a stranger.
    void activeChanged(bool active) const
    {
        QDBusMessage signal = QDBusMessage::createSignal(path, interface, QStringLiteral("ActiveChanged"));
        signal << active;
        sendFrom(*service, saver, signal);
    }
    bool isAsked() const { return saver->questions() > 0; }

    QString path;
    QString interface;
    FakeScreenSaver* saver;
    std::unique_ptr<BusService> service;
};

// The first argument of each recorded signal, in order of emission: lockChanged(true) and then
// lockChanged(false) give {true, false}. Comparing the whole list also catches a change reported
// twice. The signal spied on must have at least one argument.
QList<bool> values(const QSignalSpy& spy)
{
    QList<bool> values;
    for (const QList<QVariant>& arguments : spy)
        values << arguments.constFirst().toBool();
    return values;
}

// Sends `forged` from a peer that owns none of the names, and returns once the bus has passed it on.
void forge(QDBusConnection::BusType bus, const QDBusConnection& target, const QString& path, const QString& interface,
           const QString& member, const QVariantList& arguments, bool toUs)
{
    const QString name = QStringLiteral("forger");
    {
        // The block ends the life of this handle before disconnectFromBus(), since a connection is
        // closed only when no handle refers to it any more. The next data row can then open a new
        // one under the same name.
        QDBusConnection forger = QDBusConnection::connectToBus(bus, name);
        QVERIFY(forger.isConnected());
        // A broadcast reaches only peers whose match rules fit it. A targeted signal is delivered
        // by its address without any rule, so the receiver has to look at the sender itself.
        QDBusMessage forged = toUs ? QDBusMessage::createTargetedSignal(target.baseService(), path, interface, member)
                                   : QDBusMessage::createSignal(path, interface, member);
        forged.setArguments(arguments);
        QVERIFY(forger.send(forged));
        // The bus answers only after it has routed what came before.
        const QDBusMessage answer = forger.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        QCOMPARE(answer.type(), QDBusMessage::ReplyMessage);
    }
    QDBusConnection::disconnectFromBus(name);
}

} // namespace

// Each test puts its fakes on the private buses, starts the watcher, waits until the fakes have
// been asked, and only then sends signals. Where nothing may happen, a genuine signal sent last
// marks the end: once it is heard, whatever was sent before it has had its effect, and the spies
// can be compared exactly.
class TestSessionWatcher : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void followsLogind_data();
    void followsLogind();
    void followsSleep();
    void followsScreenSaver_data();
    void followsScreenSaver();
    void lockedWhileEitherSays();
    void logindSignalsOfOthersIgnored_data();
    void logindSignalsOfOthersIgnored();
    void screenSaverSignalsOfOthersIgnored_data();
    void screenSaverSignalsOfOthersIgnored();
    void withoutServicesLogsOnceAndStaysUnlocked();

private:
    std::unique_ptr<SessionWatcher> m_watcher;
    std::unique_ptr<QSignalSpy> m_locks;
    std::unique_ptr<QSignalSpy> m_sleeps;
};

void TestSessionWatcher::init()
{
    // The watcher is not started here, so that each test can set up its services first. The spies
    // are in place before start() and thus also record a lock that is found at the start.
    m_watcher = createSessionWatcher();
    QVERIFY(m_watcher);
    m_locks = std::make_unique<QSignalSpy>(m_watcher.get(), &SessionWatcher::lockChanged);
    m_sleeps = std::make_unique<QSignalSpy>(m_watcher.get(), &SessionWatcher::sleepChanged);
}

void TestSessionWatcher::cleanup()
{
    // The spies observe the watcher and go before it. Fakes are locals of the test functions, so
    // they have already left the bus by now.
    m_locks.reset();
    m_sleeps.reset();
    m_watcher.reset();
}

void TestSessionWatcher::followsLogind_data()
{
    QTest::addColumn<bool>("inSession");
    QTest::addColumn<bool>("lockedAtStart");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<bool>>("expected");

    QTest::newRow("Lock, Unlock") << true << false << QStringList{"Lock", "Unlock"} << QList<bool>{true, false};
    // Nothing is sent here: the one expected change comes from the state read at the start.
    QTest::newRow("locked at start") << true << true << QStringList{} << QList<bool>{true};
    QTest::newRow("locked at start, Unlock") << true << true << QStringList{"Unlock"} << QList<bool>{true, false};
    QTest::newRow("hint set and cleared")
        << true << false << QStringList{"hint on", "hint off"} << QList<bool>{true, false};
    // Unlock finds the session unlocked already, Lock makes the one change, and the hint and the
    // second Lock find it locked: four signals, one entry.
    QTest::newRow("no change, no signal")
        << true << false << QStringList{"Unlock", "Lock", "hint on", "Lock"} << QList<bool>{true};
    QTest::newRow("session found through auto")
        << false << false << QStringList{"Lock", "Unlock"} << QList<bool>{true, false};
    QTest::newRow("through auto, locked at start") << false << true << QStringList{} << QList<bool>{true};
}

void TestSessionWatcher::followsLogind()
{
    QFETCH(bool, inSession);
    QFETCH(bool, lockedAtStart);
    QFETCH(QStringList, sent);
    QFETCH(QList<bool>, expected);
    const FakeLogind logind(inSession, lockedAtStart, systemBusAddress());
    QVERIFY(logind.isServing());

    m_watcher->start();
    QTRY_VERIFY(logind.isFollowed());
    // Watcher and test share a process, so the session must have been looked up by this very pid.
    QCOMPARE(logind.askedPid(), uint(getpid()));
    for (const QString& signal : sent) {
        // Entries that begin with "hint" stand for a change of the property; the others are names
        // of session signals, sent as they are.
        if (signal.startsWith(QLatin1String("hint")))
            logind.hintChange(signal == QLatin1String("hint on"));
        else
            logind.sessionSignal(signal);
    }
    // Comes after all of them, so nothing more is on its way once it is heard.
    logind.prepareForSleep(true);

    QTRY_COMPARE(m_sleeps->size(), 1);
    QCOMPARE(values(*m_locks), expected);
    // constLast() must not be called on an empty list, hence the case for a row that expects no
    // change.
    QCOMPARE(m_watcher->isLocked(), expected.isEmpty() ? false : expected.constLast());
}

void TestSessionWatcher::followsSleep()
{
    const FakeLogind logind(true, false, systemBusAddress());
    QVERIFY(logind.isServing());
    m_watcher->start();
    QTRY_VERIFY(logind.isFollowed());

    logind.prepareForSleep(true);
    logind.prepareForSleep(false);

    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    QTRY_COMPARE(values(*m_sleeps), (QList<bool>{true, false}));
    // Going to sleep must not be reported as a lock.
    QVERIFY(m_locks->isEmpty());
}

void TestSessionWatcher::followsScreenSaver_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("activeAtStart");
    QTest::addColumn<QList<bool>>("changes");
    QTest::addColumn<QList<bool>>("expected");

    const QString freedesktopPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    const QString kdePath = QStringLiteral("/ScreenSaver");
    for (const auto& [name, path] :
         {std::pair(freedesktopScreenSaver, freedesktopPath), std::pair(freedesktopScreenSaver, kdePath),
          std::pair(gnomeScreenSaver, gnomeScreenSaverPath)}) {
        // The row's name needs the path too, because the freedesktop name is tested at two paths.
        const QByteArray row = (name + path).toUtf8();
        QTest::addRow("%s: on, off", row.data())
            << name << path << false << QList<bool>{true, false} << QList<bool>{true, false};
        QTest::addRow("%s: active at start", row.data()) << name << path << true << QList<bool>{} << QList<bool>{true};
    }
    QTest::newRow("repeated, one change")
        << freedesktopScreenSaver << freedesktopPath << false << QList<bool>{true, true} << QList<bool>{true};
}

void TestSessionWatcher::followsScreenSaver()
{
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(bool, activeAtStart);
    QFETCH(QList<bool>, changes);
    QFETCH(QList<bool>, expected);
    const ScreenSaver screenSaver(name, path, activeAtStart);
    QVERIFY(screenSaver.service->isServing());

    m_watcher->start();
    // Without this wait a signal could go out before the watcher has asked. From here on, signals
    // queue up behind the answer, so an initial "false" cannot undo a later "true".
    QTRY_VERIFY(screenSaver.isAsked());
    for (const bool active : changes)
        screenSaver.activeChanged(active);

    QTRY_COMPARE(values(*m_locks), expected);
    QCOMPARE(m_watcher->isLocked(), expected.constLast());
}

// Two sources, one answer: the lock begins with the first source that reports it and ends only
// when neither does.
void TestSessionWatcher::lockedWhileEitherSays()
{
    const FakeLogind logind(true, false, systemBusAddress());
    const ScreenSaver screenSaver(freedesktopScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), false);
    QVERIFY(logind.isServing());
    QVERIFY(screenSaver.service->isServing());
    m_watcher->start();
    QTRY_VERIFY(logind.isFollowed());
    QTRY_VERIFY(screenSaver.isAsked());

    screenSaver.activeChanged(true);
    QTRY_COMPARE(values(*m_locks), QList<bool>{true});

    // logind's lock comes and goes while the screen saver still runs.
    logind.sessionSignal(QStringLiteral("Lock"));
    logind.sessionSignal(QStringLiteral("Unlock"));
    // Sent by the same fake as Lock and Unlock, so hearing it shows that both have been dealt
    // with.
    logind.prepareForSleep(true);
    QTRY_COMPARE(m_sleeps->size(), 1);
    QCOMPARE(values(*m_locks), QList<bool>{true});
    QVERIFY(m_watcher->isLocked());

    // The last source lets go, and only now may the second change appear.
    screenSaver.activeChanged(false);
    QTRY_COMPARE(values(*m_locks), (QList<bool>{true, false}));
    QVERIFY(!m_watcher->isLocked());
}

void TestSessionWatcher::logindSignalsOfOthersIgnored_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("toUs");

    const QString& session = FakeLogind::sessionPath;
    const QString& sessionInterface = FakeLogind::sessionInterface;
    // The arguments of PropertiesChanged: the interface, the changed properties with their values,
    // and the names of invalidated ones.
    const QVariantList hint{sessionInterface, QVariantMap{{QStringLiteral("LockedHint"), true}}, QStringList()};
    QTest::newRow("Lock to all") << session << sessionInterface << "Lock" << QVariantList() << false;
    QTest::newRow("Lock to us") << session << sessionInterface << "Lock" << QVariantList() << true;
    QTest::newRow("LockedHint to us") << session << propertiesInterface << "PropertiesChanged" << hint << true;
    // The forged signal carries false and the genuine one later carries true, so the recorded
    // value tells which of them got through.
    QTest::newRow("PrepareForSleep to us")
        << FakeLogind::managerPath << FakeLogind::managerInterface << "PrepareForSleep" << QVariantList{false} << true;
}

void TestSessionWatcher::logindSignalsOfOthersIgnored()
{
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, member);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, toUs);
    const FakeLogind logind(true, false, systemBusAddress());
    QVERIFY(logind.isServing());
    m_watcher->start();
    QTRY_VERIFY(logind.isFollowed());

    forge(QDBusConnection::SystemBus, QDBusConnection::systemBus(), path, interface, member, arguments, toUs);
    // A failed check inside forge() returns from forge() alone, so the test has to stop itself.
    if (QTest::currentTestFailed())
        return;
    // forge() has returned, so the bus has already routed the forged signal ahead of this one.
    logind.prepareForSleep(true);

    QTRY_COMPARE(m_sleeps->size(), 1);
    QCOMPARE(values(*m_sleeps), QList<bool>{true});
    QVERIFY(m_locks->isEmpty());
    QVERIFY(!m_watcher->isLocked());
}

void TestSessionWatcher::screenSaverSignalsOfOthersIgnored_data()
{
    QTest::addColumn<bool>("gnomeServed");
    QTest::addColumn<bool>("toUs");

    QTest::newRow("name unowned, to all") << false << false;
    QTest::newRow("name unowned, to us") << false << true;
    QTest::newRow("name owned by another, to us") << true << true;
}

// The forged signal claims that GNOME's screen saver is active. Had it counted, the session would
// stay locked after the holder lets go, and the list would remain {true}; the closing false is the
// proof that it was ignored.
void TestSessionWatcher::screenSaverSignalsOfOthersIgnored()
{
    QFETCH(bool, gnomeServed);
    QFETCH(bool, toUs);
    // The one that holds the lock at the start, and ends it after the forged signal.
    const ScreenSaver holder(freedesktopScreenSaver, QStringLiteral("/org/freedesktop/ScreenSaver"), true);
    QVERIFY(holder.service->isServing());
    std::optional<ScreenSaver> gnome;
    if (gnomeServed) {
        gnome.emplace(gnomeScreenSaver, gnomeScreenSaverPath, false);
        QVERIFY(gnome->service->isServing());
    }
    m_watcher->start();
    QTRY_COMPARE(values(*m_locks), QList<bool>{true});
    // The owner of the name must already be known to the watcher when the stranger speaks in its
    // place.
    if (gnome)
        QTRY_VERIFY(gnome->isAsked());

    forge(QDBusConnection::SessionBus, QDBusConnection::sessionBus(), gnomeScreenSaverPath, gnomeScreenSaver,
          QStringLiteral("ActiveChanged"), QVariantList{true}, toUs);
    if (QTest::currentTestFailed())
        return;
    holder.activeChanged(false);

    QTRY_COMPARE(values(*m_locks), (QList<bool>{true, false}));
    QVERIFY(!m_watcher->isLocked());
}

void TestSessionWatcher::withoutServicesLogsOnceAndStaysUnlocked()
{
    const LogCapture log;
    // The ".+" demands that a reason follows the colon.
    const QRegularExpression logindLine(QStringLiteral("^The session's lock cannot be seen from logind: .+"));
    const QRegularExpression screenSaverLine(QStringLiteral("^No screen saver tells whether it is active: .+"));

    m_watcher->start();
    // A second start must neither repeat the lines nor fail.
    m_watcher->start();

    QTRY_VERIFY(log.contains(logindLine));
    QTRY_VERIFY(log.contains(screenSaverLine));
    QCOMPARE(log.count(logindLine), 1);
    QCOMPARE(log.count(screenSaverLine), 1);
    QVERIFY(!m_watcher->isLocked());
    QVERIFY(m_locks->isEmpty());
}

// Written out instead of using a QTest macro because the buses must exist before the application
// and outlive it: locals are destroyed in reverse order.
int main(int argc, char* argv[])
{
    // A second bus of the same kind stands for the system bus, where the fake logind lives.
    PrivateSessionBus systemBus;
    // The address is read when the system bus is first connected to, so it has to be set before
    // anything opens that connection.
    const ScopedVariable systemAddress("DBUS_SYSTEM_BUS_ADDRESS", systemBus.address().toUtf8());
    PrivateSessionBus sessionBus;
    QCoreApplication app(argc, argv);
    TestSessionWatcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sessionwatcher.moc"
