// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "FakeCompositor.h"
#include "IdleAnswer.h"
#include "LogCapture.h"
#include "NoCompositor.h"
#include "PrivateSessionBus.h"
#include "ScopedVariable.h"
#include "base/IdleThreshold.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QTest>

// The idle time on a Wayland desktop that tells it by the compositor's idle notices, as KWin does. No desktop
// service answers on the test's bus, so the notices are the one way.
class TestWaylandIdle : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row, so
    // no row inherits another's environment.
    void init();
    void cleanup();
    void noticesTellTheIdleTime();
    void withoutNoticesThisWayCannotAnswer_data();
    void withoutNoticesThisWayCannotAnswer();
    void compositorGoingAwayEndsTheAnswers();
    void connectionClosedWithTheSource();

private:
    std::unique_ptr<QtDesktopShell> makeShell();
    // Asks once a minute, as the search for a way does, so every way is tried again.
    void askAfterMinutes(DesktopShell& shell, int times);

    // The shell's idle time follows this clock, so a test moves time by hand and can compare
    // answers to the exact millisecond.
    FakeClock m_clock;
    // These are optionals so that init() can construct them and cleanup() destroy them around each
    // test, not once for the whole test object.
    std::optional<ScopedVariable> m_sessionType;
    std::optional<ScopedVariable> m_display;
    std::optional<NoCompositor> m_noCompositor;
};

namespace {

// Anchored at both ends, so only this exact line counts as the announcement that the way was
// chosen.
const QRegularExpression chosen(QStringLiteral("^Idle time comes from the Wayland idle notification protocol$"));

} // namespace

void TestWaylandIdle::init()
{
    m_sessionType.emplace("XDG_SESSION_TYPE", "wayland");
    // Without a display name, an X server on the developer's machine cannot answer in place of the
    // compositor.
    m_display.emplace("DISPLAY", std::nullopt);
    m_noCompositor.emplace();
}

void TestWaylandIdle::cleanup()
{
    // Undone in the reverse of the order init() set them up, as nested scopes would be.
    m_noCompositor.reset();
    m_display.reset();
    m_sessionType.reset();
}

std::unique_ptr<QtDesktopShell> TestWaylandIdle::makeShell()
{
    // The window factory gives no window, because these tests ask for nothing but the idle time.
    return std::make_unique<QtDesktopShell>([](const QString&, const QString&) { return nullptr; }, m_clock);
}

void TestWaylandIdle::askAfterMinutes(DesktopShell& shell, int times)
{
    // The clock moves before each question, so even the first comes a full minute after the
    // caller's last one. A failing QCOMPARE leaves only this function; the calling test goes on to
    // its next line.
    for (int i = 0; i < times; ++i) {
        m_clock.advanceMs(60'000);
        QCOMPARE(idleTimeOf(shell), std::nullopt);
    }
}

void TestWaylandIdle::noticesTellTheIdleTime()
{
    FakeCompositor compositor(FakeCompositor::Offers::SeatAndIdleNotices);
    QVERIFY(compositor.isServing());
    // Capturing starts before the shell exists, so the line that names the chosen way cannot be
    // missed.
    const LogCapture log;
    const auto shell = makeShell();

    // Input within the timeout cannot be told from none: the answer is 0 until the compositor says "idled".
    QCOMPARE(idleTimeOf(*shell), std::optional(0u));
    QCOMPARE(log.count(chosen), 1);
    // The request may reach the compositor after the first answer has been given, so this is
    // waited for. The requested timeouts may be read only once it is there, since front() needs an
    // entry.
    QTRY_COMPARE(compositor.notificationCount(), 1);
    const std::uint32_t timeout = compositor.requestedTimeoutsMs().front();
    // At the notice the answer jumps from 0 straight to the timeout, so a threshold below the
    // timeout would be seen late. With a minimum of 1 minute, for example, the timeout may be at
    // most 60,000 ms.
    QVERIFY2(timeout <= std::uint32_t(minimumIdleThresholdMinutes) * 60'000,
             "every threshold the settings allow is crossed after the notice");

    compositor.sendIdled();
    // By the time the notice comes, the user has been idle for the whole timeout, so the count
    // begins there and not at 0.
    QTRY_COMPARE(idleTimeOf(*shell), std::optional(timeout));
    // From here the shell counts on by its own clock, without further notices: a timeout of 60,000
    // ms would now give 150,000.
    m_clock.advanceMs(90'000);
    QCOMPARE(idleTimeOf(*shell), std::optional(timeout + 90'000));

    compositor.sendResumed();
    QTRY_COMPARE(idleTimeOf(*shell), std::optional(0u));
    // A second idle period starts again from the timeout; the 90 seconds of the first must not be
    // carried over.
    compositor.sendIdled();
    QTRY_COMPARE(idleTimeOf(*shell), std::optional(timeout));
    QCOMPARE(log.count(chosen), 1);
}

void TestWaylandIdle::withoutNoticesThisWayCannotAnswer_data()
{
    // An empty optional means that the row runs with no compositor at all.
    QTest::addColumn<std::optional<FakeCompositor::Offers>>("offers");
    QTest::addColumn<bool>("hangs");
    QTest::addColumn<QString>("said");

    QTest::newRow("no compositor") << std::optional<FakeCompositor::Offers>() << false
                                   << "^Could not connect to the Wayland compositor";
    QTest::newRow("compositor without the notices") << std::optional(FakeCompositor::Offers::SeatAlone) << false
                                                    << "^The Wayland compositor sends no idle notices$";
    // It offers all that is needed but goes silent, so only a time limit on the shell's side can
    // end the wait.
    QTest::newRow("compositor that never answers") << std::optional(FakeCompositor::Offers::SeatAndIdleNotices) << true
                                                   << "^The Wayland compositor did not list its globals in time$";
}

void TestWaylandIdle::withoutNoticesThisWayCannotAnswer()
{
    QFETCH(std::optional<FakeCompositor::Offers>, offers);
    QFETCH(bool, hangs);
    QFETCH(QString, said);
    std::optional<FakeCompositor> compositor;
    if (offers) {
        compositor.emplace(*offers);
        QVERIFY(compositor->isServing());
        if (hangs)
            compositor->hang();
    }
    const LogCapture log;
    const auto shell = makeShell();

    // No value means that the idle time is unknown, which differs from 0, the answer for a user
    // who is active.
    QCOMPARE(idleTimeOf(*shell), std::nullopt);
    // With the question above, this makes three askings, enough to show a message that is repeated
    // at each try.
    askAfterMinutes(*shell, 2);

    // Said once, though the search for a way goes on.
    QCOMPARE(log.count(QRegularExpression(said)), 1);
    QVERIFY(!log.contains(chosen));
    // A way that was given up must also drop its connection. The hanging compositor is left out of
    // this check.
    if (compositor && !hangs)
        QTRY_COMPARE(compositor->clientCount(), 0);
}

void TestWaylandIdle::compositorGoingAwayEndsTheAnswers()
{
    // Held by pointer so that the test can destroy it while the shell is still connected.
    auto compositor = std::make_unique<FakeCompositor>(FakeCompositor::Offers::SeatAndIdleNotices);
    QVERIFY(compositor->isServing());
    const auto shell = makeShell();
    QCOMPARE(idleTimeOf(*shell), std::optional(0u));
    // Capturing starts after the connection is made, so what is counted below belongs to its end.
    const LogCapture log;

    compositor.reset();
    // The shell may notice the broken connection only after some questions, so it is asked until
    // the answer is gone.
    QTRY_COMPARE(idleTimeOf(*shell), std::nullopt);
    askAfterMinutes(*shell, 2);
    QCOMPARE(log.count(QRegularExpression(QStringLiteral("^The connection to the Wayland compositor broke"))), 1);
}

void TestWaylandIdle::connectionClosedWithTheSource()
{
    FakeCompositor compositor(FakeCompositor::Offers::SeatAndIdleNotices);
    QVERIFY(compositor.isServing());
    auto shell = makeShell();
    QCOMPARE(idleTimeOf(*shell), std::optional(0u));
    // The client has to be seen first; otherwise the count of 0 below could be met before the
    // connection was ever made.
    QTRY_COMPARE(compositor.clientCount(), 1);

    shell.reset();
    QTRY_COMPARE(compositor.clientCount(), 0);
}

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestWaylandIdle)
#include "tst_waylandidle.moc"
