// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "FakeClock.h"
#include "FakeCompositor.h"
#include "IdleAnswer.h"
#include "LogCapture.h"
#include "NoCompositor.h"
#include "PrivateSessionBus.h"
#include "ScopedVariable.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusError>
#include <QDBusMessage>
#include <QMutex>
#include <QTest>

namespace {

// An idle time service of a Wayland desktop: it answers a set time, fails, or holds every question until the
// test lets it answer. Set up from the test's thread, asked on the service's own.
class FakeIdleService : public QObject, protected QDBusContext
{
    Q_OBJECT

public:
    // Answers replies at once with the set time, Fails replies with a D-Bus error, and Holds keeps
    // the question without replying, so the caller waits until release() or its own limit.
    enum class Mode { Answers, Fails, Holds };

    FakeIdleService(Mode mode, quint64 idleMs) : m_mode(mode), m_idleMs(idleMs) {}

    // Changes mode and time under one lock, so a question handled at the same moment on the
    // service's thread sees either the old pair or the new one, never a mix of the two.
    void set(Mode mode, quint64 idleMs)
    {
        const QMutexLocker lock(&m_mutex);
        m_mode = mode;
        m_idleMs = idleMs;
    }
    // Counts the questions of every mode, failed and held ones included, so a test can show that
    // the shell did not ask at all.
    int calls() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    int heldCalls() const
    {
        const QMutexLocker lock(&m_mutex);
        // Narrowed to int because the tests compare it with plain int literals, and QTRY_COMPARE
        // wants both sides of one type.
        return int(m_held.size());
    }
    // Answers every held question with the time set now.
    void release()
    {
        // Held over both the sending and the clearing: a question arriving in between would
        // otherwise be cleared without a reply.
        const QMutexLocker lock(&m_mutex);
        for (const QDBusMessage& question : std::as_const(m_held))
            m_connection->send(question.createReply(wrapped(m_idleMs)));
        // Each question gets one reply; a second release() finds the list empty and sends nothing.
        m_held.clear();
    }

protected:
    // The service's own integer type.
    virtual QVariant wrapped(quint64 idleMs) const = 0;

    // Runs inside the D-Bus call of the derived class's slot. The returned number reaches the
    // caller only in Answers mode, since in the other two Qt ignores what the slot returns.
    quint64 answer()
    {
        const QMutexLocker lock(&m_mutex);
        ++m_calls;
        // The error reply takes the place of the slot's return value, so falling through to the
        // return below sends no second reply.
        if (m_mode == Mode::Fails)
            sendErrorReply(QDBusError::Failed, QStringLiteral("no idle time"));
        if (m_mode == Mode::Holds) {
            // Tells Qt not to reply when the slot returns; the caller then stays without an answer
            // until release() sends one.
            setDelayedReply(true);
            // The connection and the message can be had from QDBusContext only during the call, so
            // both are kept for release(), which runs later and on another thread.
            m_connection = connection();
            m_held << message();
        }
        return m_idleMs;
    }

private:
    // Guards the fields below, which the test's thread and the service's thread both use; mutable
    // so that the const counters can lock it.
    mutable QMutex m_mutex;
    Mode m_mode;
    quint64 m_idleMs;
    int m_calls = 0;
    QList<QDBusMessage> m_held;
    // Empty until the first held question, as QDBusConnection has no default constructor.
    // release() reads it only while going through m_held, which is filled together with it.
    std::optional<QDBusConnection> m_connection;
};

// Q_CLASSINFO gives the interface name the slot is exported under, and the slot's own name becomes
// the D-Bus method, so neither can be renamed without the question missing its target.
class FakeMutterIdleMonitor : public FakeIdleService
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

public:
    using FakeIdleService::FakeIdleService;

public slots:
    quint64 GetIdletime() { return answer(); }

protected:
    // A reply built by hand takes its D-Bus type from the variant, not from the slot's signature.
    // This must therefore stay the 64-bit type that GetIdletime() returns.
    QVariant wrapped(quint64 idleMs) const override { return QVariant::fromValue(idleMs); }
};

class FakeScreenSaver : public FakeIdleService
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    using FakeIdleService::FakeIdleService;

public slots:
    // Narrowed to 32 bits as the reply type here is uint; the test times, such as 2222, fit well
    // within it.
    uint GetSessionIdleTime() { return uint(answer()); }

protected:
    // Same narrowing as in the slot, so that a held answer and a direct one have the same type on
    // the bus.
    QVariant wrapped(quint64 idleMs) const override { return QVariant::fromValue(uint(idleMs)); }
};

} // namespace

// The idle time on Wayland desktops, which tell it over the session bus, or by the compositor's idle notices.
class TestDBusIdle : public QObject
{
    Q_OBJECT

public:
    // Absent puts no service on the bus at all: the serve functions return null for it. Fails puts
    // one there that replies with an error.
    enum class Answer { Absent, Fails, Answers };
    Q_ENUM(Answer)
    enum class Compositor { Absent, WithoutNotices, WithNotices };
    Q_ENUM(Compositor)

private slots:
    void init();
    void cleanup();
    void firstServiceThatAnswers_data();
    void firstServiceThatAnswers();
    void chosenServiceFailingCannotAnswer();
    void noDesktopCannotAnswer();
    void unansweredQuestionDoesNotHoldTheCaller_data();
    void unansweredQuestionDoesNotHoldTheCaller();
    void lateAnswerIsUsed();
    void serviceUpAfterStartIsFound_data();
    void serviceUpAfterStartIsFound();

private:
    // Gives back null for Absent. The pointer written to `fake` is not owned and is good only
    // while the returned service lives; for Absent it is left as it was.
    static std::unique_ptr<BusService> serveMutter(Answer answer, quint64 idleMs, FakeIdleService** fake = nullptr);
    static std::unique_ptr<BusService> serveScreenSaver(Answer answer, uint idleMs);
    std::unique_ptr<QtDesktopShell> makeShell();

    // Not set back between test functions, so each test moves it on from wherever it stands and
    // counts only the difference.
    FakeClock m_clock;
    std::optional<ScopedVariable> m_sessionType;
    std::optional<ScopedVariable> m_display;
    std::optional<NoCompositor> m_noCompositor;
};

// Every test starts as a Wayland session without an X display; a test that needs another setting
// puts its own variables on top.
void TestDBusIdle::init()
{
    m_sessionType.emplace("XDG_SESSION_TYPE", "wayland");
    m_display.emplace("DISPLAY", std::nullopt);
    m_noCompositor.emplace();
}

// Undone in the reverse order of init().
void TestDBusIdle::cleanup()
{
    m_noCompositor.reset();
    m_display.reset();
    m_sessionType.reset();
}

std::unique_ptr<BusService> TestDBusIdle::serveMutter(Answer answer, quint64 idleMs, FakeIdleService** fake)
{
    if (answer == Answer::Absent)
        return nullptr;
    auto object = std::make_unique<FakeMutterIdleMonitor>(
        answer == Answer::Answers ? FakeIdleService::Mode::Answers : FakeIdleService::Mode::Fails, idleMs);
    // Must be taken before the object is moved into the service below, after which `object` is
    // null.
    if (fake)
        *fake = object.get();
    return std::make_unique<BusService>(QStringLiteral("org.gnome.Mutter.IdleMonitor"),
                                        QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"), std::move(object));
}

std::unique_ptr<BusService> TestDBusIdle::serveScreenSaver(Answer answer, uint idleMs)
{
    if (answer == Answer::Absent)
        return nullptr;
    return std::make_unique<BusService>(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        std::make_unique<FakeScreenSaver>(
            answer == Answer::Answers ? FakeIdleService::Mode::Answers : FakeIdleService::Mode::Fails, idleMs));
}

std::unique_ptr<QtDesktopShell> TestDBusIdle::makeShell()
{
    // The factory gives null for any two strings. The shell gets the test's clock, so a minute
    // passes by advanceMs() instead of by waiting.
    return std::make_unique<QtDesktopShell>([](const QString&, const QString&) { return nullptr; }, m_clock);
}

void TestDBusIdle::firstServiceThatAnswers_data()
{
    QTest::addColumn<Answer>("mutter");
    QTest::addColumn<Compositor>("compositor");
    QTest::addColumn<Answer>("screenSaver");
    QTest::addColumn<std::optional<quint32>>("expected");

    // The notices say 0 until the compositor has seen no input for a while.
    const auto notices = std::optional(0u);
    // Mutter's fake says 1111 and the screen saver's says 2222, so the expected number also tells
    // which source was used, and an empty one that none could answer.
    QTest::newRow("Mutter before the screen saver")
        << Answer::Answers << Compositor::Absent << Answer::Answers << std::optional(1111u);
    QTest::newRow("Mutter alone") << Answer::Answers << Compositor::Absent << Answer::Absent << std::optional(1111u);
    QTest::newRow("screen saver without Mutter")
        << Answer::Absent << Compositor::Absent << Answer::Answers << std::optional(2222u);
    QTest::newRow("screen saver when Mutter fails")
        << Answer::Fails << Compositor::Absent << Answer::Answers << std::optional(2222u);
    QTest::newRow("both fail") << Answer::Fails << Compositor::Absent << Answer::Fails << std::optional<quint32>();
    QTest::newRow("neither there") << Answer::Absent << Compositor::Absent << Answer::Absent
                                   << std::optional<quint32>();
    QTest::newRow("Mutter before the notices")
        << Answer::Answers << Compositor::WithNotices << Answer::Answers << std::optional(1111u);
    // The screen saver would say 2222 here, so the expected 0 shows that the notices come first.
    QTest::newRow("notices before the screen saver")
        << Answer::Absent << Compositor::WithNotices << Answer::Answers << notices;
    // Both services fail, so the 0 can come from the notices alone.
    QTest::newRow("notices when Mutter fails") << Answer::Fails << Compositor::WithNotices << Answer::Fails << notices;
    QTest::newRow("screen saver when the compositor sends no notices")
        << Answer::Absent << Compositor::WithoutNotices << Answer::Answers << std::optional(2222u);
}

void TestDBusIdle::firstServiceThatAnswers()
{
    QFETCH(Answer, mutter);
    QFETCH(Compositor, compositor);
    QFETCH(Answer, screenSaver);
    QFETCH(std::optional<quint32>, expected);
    const auto mutterService = serveMutter(mutter, 1111);
    const auto screenSaverService = serveScreenSaver(screenSaver, 2222);
    // A null service is one the row leaves out, so there is nothing to check for it.
    for (const auto* service : {mutterService.get(), screenSaverService.get()})
        QVERIFY(!service || service->isServing());
    std::optional<FakeCompositor> fakeCompositor;
    if (compositor != Compositor::Absent) {
        fakeCompositor.emplace(compositor == Compositor::WithNotices ? FakeCompositor::Offers::SeatAndIdleNotices
                                                                     : FakeCompositor::Offers::SeatAlone);
        QVERIFY(fakeCompositor->isServing());
    }
    // Made after everything the row puts in place, and declared last, so it is destroyed before
    // the services and the compositor it asks.
    const auto shell = makeShell();

    QCOMPARE(idleTimeOf(*shell), expected);
}

void TestDBusIdle::chosenServiceFailingCannotAnswer()
{
    auto mutter = serveMutter(Answer::Answers, 4321);
    const auto shell = makeShell();
    // This first answer makes Mutter the chosen service; what follows depends on it.
    QCOMPARE(idleTimeOf(*shell), std::optional(4321u));

    // Takes the service off while the shell still holds to it as its source.
    mutter.reset();
    const LogCapture log;
    QCOMPARE(idleTimeOf(*shell), std::nullopt);
    QVERIFY(log.contains(QRegularExpression(QStringLiteral("org.gnome.Mutter.IdleMonitor did not report"))));

    // The screen saver appearing later does not replace the chosen service.
    const auto screenSaver = serveScreenSaver(Answer::Answers, 2222);
    // Ten minutes, or 600,000 ms, is far beyond the one minute after which a search without a find
    // is repeated, so an empty answer here means no new search was made.
    m_clock.advanceMs(10 * 60'000);
    QCOMPARE(idleTimeOf(*shell), std::nullopt);
}

void TestDBusIdle::noDesktopCannotAnswer()
{
    // Not a Wayland session either: there is simply nothing to ask.
    const ScopedVariable noSessionType("XDG_SESSION_TYPE", std::nullopt);
    const ScopedVariable noWayland("WAYLAND_DISPLAY", std::nullopt);
    const auto shell = makeShell();

    QCOMPARE(idleTimeOf(*shell), std::nullopt);
    // Asked again without moving the clock: the answer must stay empty between two searches as
    // well.
    QCOMPARE(idleTimeOf(*shell), std::nullopt);
}

void TestDBusIdle::unansweredQuestionDoesNotHoldTheCaller_data()
{
    // The two rows cover both ways a question goes out: to a source already settled on, and during
    // the search for one.
    QTest::addColumn<bool>("chosenBefore");
    QTest::newRow("the chosen service") << true;
    QTest::newRow("a service being tried") << false;
}

void TestDBusIdle::unansweredQuestionDoesNotHoldTheCaller()
{
    QFETCH(bool, chosenBefore);
    FakeIdleService* mutter = nullptr;
    const auto service = serveMutter(Answer::Answers, 1111, &mutter);
    QVERIFY(service->isServing());
    const auto shell = makeShell();
    // Asking once while the service still answers makes it the chosen one. Without this, the held
    // question below is the shell's first and belongs to the search.
    if (chosenBefore)
        QCOMPARE(idleTimeOf(*shell), std::optional(1111u));
    mutter->set(FakeIdleService::Mode::Holds, 1111);

    // The outer optional is empty until the callback has run; the inner one is empty when it ran
    // without a time. Shared and captured by value, so a callback that comes after a failed check
    // has ended the test still writes to live memory.
    const auto answer = std::make_shared<std::optional<std::optional<quint32>>>();
    shell->querySystemIdleTime(shell.get(), [answer](std::optional<quint32> idleMs) { *answer = idleMs; });
    QVERIFY2(!answer->has_value(), "the caller goes on while the service has not answered");
    // The question arrives on the service's thread, so its arrival is waited for; this also proves
    // that the empty answer below is not due to a question never sent.
    QTRY_COMPARE(mutter->heldCalls(), 1);

    // It never answers: the question is given up, and this poll cannot tell.
    QTRY_VERIFY(answer->has_value());
    QCOMPARE(**answer, std::nullopt);
}

void TestDBusIdle::lateAnswerIsUsed()
{
    FakeIdleService* mutter = nullptr;
    const auto service = serveMutter(Answer::Answers, 1111, &mutter);
    QVERIFY(service->isServing());
    const auto shell = makeShell();
    QCOMPARE(idleTimeOf(*shell), std::optional(1111u));
    // Another time than the 1111 given before, so an answer repeated from memory would not pass
    // for the late one.
    mutter->set(FakeIdleService::Mode::Holds, 2222);

    const auto answer = std::make_shared<std::optional<std::optional<quint32>>>();
    shell->querySystemIdleTime(shell.get(), [answer](std::optional<quint32> idleMs) { *answer = idleMs; });
    QVERIFY(!answer->has_value());
    QTRY_COMPARE(mutter->heldCalls(), 1);
    // Sends 2222, the time set above, to the one question held.
    mutter->release();

    QTRY_VERIFY(answer->has_value());
    QCOMPARE(**answer, std::optional(2222u));
}

void TestDBusIdle::serviceUpAfterStartIsFound_data()
{
    QTest::addColumn<Answer>("atStart");
    QTest::newRow("the service comes up later") << Answer::Absent;
    QTest::newRow("the service answers only later") << Answer::Fails;
}

void TestDBusIdle::serviceUpAfterStartIsFound()
{
    QFETCH(Answer, atStart);
    FakeIdleService* mutter = nullptr;
    // For Absent both `service` and `mutter` stay null, which the branch below uses to tell the
    // two rows apart.
    auto service = serveMutter(atStart, 4321, &mutter);
    const auto shell = makeShell();
    const LogCapture log;
    const QRegularExpression chosen(QStringLiteral("^Idle time comes from org.gnome.Mutter.IdleMonitor$"));

    // This first search finds nothing and starts the minute that the steps below measure.
    QCOMPARE(idleTimeOf(*shell), std::nullopt);
    if (mutter)
        mutter->set(FakeIdleService::Mode::Answers, 4321);
    else
        service = serveMutter(Answer::Answers, 4321, &mutter);
    // Zero for a service just put up, and whatever the first search used for the one that failed;
    // only a rise from here counts.
    const int callsBefore = mutter->calls();

    // Looked for again only once a minute has passed since the last search.
    m_clock.advanceMs(60'000 - 1);
    QCOMPARE(idleTimeOf(*shell), std::nullopt);
    QCOMPARE(mutter->calls(), callsBefore);
    QVERIFY(!log.contains(chosen));

    // 59,999 ms and 1 ms make the full 60,000, so this is the first moment at which a new search
    // is due.
    m_clock.advanceMs(1);
    QCOMPARE(idleTimeOf(*shell), std::optional(4321u));
    m_clock.advanceMs(60'000);
    QCOMPARE(idleTimeOf(*shell), std::optional(4321u));
    // The service goes on answering after another minute, yet the choice is logged once, not at
    // each question.
    QCOMPARE(log.count(chosen), 1);
}

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestDBusIdle)
#include "tst_dbusidle.moc"
