// SPDX-License-Identifier: GPL-3.0-or-later
// The scenarios every desktop must pass, run on the desktop this program was built for (E2E_DESKTOP).
#include "DesktopResults.h"
#include "RestovaProcess.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "WindowTitles.h"
#include E2E_DESKTOP_HEADER

#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {
using Desktop = E2E_DESKTOP;
using Window = CompositorDesktop::Window;

// The break's id, the key of its entry in nextTriggerTimes; the log and the notices use the name
// "Eye Rest" instead.
const QString eyeRest = QStringLiteral("eye-rest");
// An X11 keysym, not a hardware key code.
constexpr quint32 escapeKey = 0xff1b;
// Whatever a scenario waits for next, on a compositor sharing two cores with a build.
constexpr int settleTimeoutMs = 10000;

// Maximized adds a third argument to the other program's command line, Small adds none.
enum class Size { Small, Maximized };

// Another program the user works in: an X11 client under Xwayland, or a native Wayland one.
std::optional<Window> openOtherProgram(Desktop& desktop, const QString& title, const QString& platform,
                                       Size size = Size::Small)
{
    QStringList arguments{title, platform};
    if (size == Size::Maximized)
        arguments << QStringLiteral("maximized");
    desktop.launch(QStringLiteral(E2E_WINDOW_PROGRAM), arguments);
    // The title is escaped and anchored at both ends, so a longer title that merely contains it
    // does not match.
    const QList<Window> found = desktop.waitForWindows(
        QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$'), 1, Desktop::startTimeoutMs);
    // No window becomes an empty optional, which callers have to check before they dereference it.
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

// A window that no longer exists counts as not focused, so this can be polled while windows come
// and go.
bool isFocused(const Desktop& desktop, const QString& windowId)
{
    const std::optional<Window> window = desktop.windowById(windowId);
    return window && window->focused;
}

void waitUntil(qint64 moment)
{
    // A moment already past returns at once. qWait keeps events running meanwhile, which a plain
    // sleep would not.
    if (const qint64 left = moment - Desktop::now(); left > 0)
        QTest::qWait(int(left));
}

QList<QRect> clientAreasOf(const QList<Window>& windows)
{
    // Keeps the order of the windows given. The comparisons with Desktop::monitors() go element by
    // element, so order matters as much as the areas.
    QList<QRect> areas;
    for (const Window& window : windows)
        areas << window.client;
    return areas;
}

// The monitors' names as an X11 program on this desktop sees them, left to right.
QStringList x11MonitorNames(const Desktop& desktop)
{
    // " 1: +XWAYLAND1 1920/508x1080/286+1920+0  XWAYLAND1", with -1 for a size in millimetres nobody gave.
    static const QRegularExpression line(QStringLiteral(R"(^\s*\d+: \S+ \d+/-?\d+x\d+/-?\d+\+(\d+)\+\d+\s+(\S+)\s*$)"),
                                         QRegularExpression::MultilineOption);
    // When xrandr cannot be run the report is empty and so is the list of names, which the
    // caller's size check turns into a failure.
    const QString report = QString::fromLocal8Bit(
        desktop.run(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")}).value_or(QByteArray()));
    QList<std::pair<int, QString>> monitors;
    // The sample line above gives 1920, the left edge, and "XWAYLAND1". Lines of any other shape,
    // such as the heading with the number of monitors, do not match and are passed over.
    for (auto match = line.globalMatch(report); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        monitors.append({found.captured(1).toInt(), found.captured(2)});
    }
    // Pairs sort by left edge first, so the monitor at 0 precedes the one at 1920 whatever order
    // xrandr lists them in. A name's index thus stands for its place from the left.
    std::sort(monitors.begin(), monitors.end());
    QStringList names;
    for (const auto& monitor : monitors)
        names << monitor.second;
    return names;
}

} // namespace

// Each scenario and each data row starts a desktop of its own, so none depends on what another
// left behind; only the results are carried along. A scenario that seeds the store does so before
// it launches restova.
class TestDesktopScenarios : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row, failed ones included, so
    // each gets its own entry.
    void cleanup() { m_results.recordCurrentScenario(Desktop::name()); }
    // Runs once after the last scenario; results that cannot be written fail the run.
    void cleanupTestCase() { QVERIFY(m_results.writeInto(QStringLiteral(E2E_DESKTOP_RESULTS))); }

    void firstStartShowsTheWindowAndTheTrayIcon();
    void laterStartBringsTheWindowForward_data();
    void laterStartBringsTheWindowForward();
    void breakCoversEveryMonitorAboveOtherPrograms();
    void breakOnOneMonitorCoversExactlyThatMonitor_data();
    void breakOnOneMonitorCoversExactlyThatMonitor();
    void dueBreakWaitsWhileTheUserIsAway();
    void twoMinuteNoticeReachesTheDesktop();

private:
    DesktopResults m_results;
};

void TestDesktopScenarios::firstStartShowsTheWindowAndTheTrayIcon()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    RestovaProcess* restova = desktop.launchRestova();

    const QList<Window> main = desktop.waitForWindows(WindowTitles::main, 1, Desktop::startTimeoutMs);
    QVERIFY2(main.size() == 1, qPrintable(desktop.describeWindows()));
    QCOMPARE(main.first().client.size(), QSize(950, 700));
    // The tray icon is polled for separately, because the window being there does not mean that
    // the icon has been registered yet.
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.trayItems().isEmpty(), settleTimeoutMs);
    QVERIFY(!restova->hasLogged(QStringLiteral("tray icon is off")));
}

void TestDesktopScenarios::laterStartBringsTheWindowForward_data()
{
    QTest::addColumn<bool>("withToken");
    QTest::newRow("started by the desktop's launcher") << true;
    QTest::newRow("started without a token") << false;
}

void TestDesktopScenarios::laterStartBringsTheWindowForward()
{
    QFETCH(bool, withToken);
    Desktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    desktop.launchRestova();
    const QList<Window> main = desktop.waitForWindows(WindowTitles::main, 1, Desktop::startTimeoutMs);
    QVERIFY2(main.size() == 1, qPrintable(desktop.describeWindows()));

    // The user has gone on to another program since, which covers the main window: a window in plain sight is
    // never marked as asking for attention.
    const std::optional<Window> other =
        openOtherProgram(desktop, QStringLiteral("Other program"), QStringLiteral("xcb"), Size::Maximized);
    QVERIFY(other);
    QVERIFY(desktop.activate(other->id));
    // The other program must really hold the focus before the second start, or the main window
    // could pass the focus check below without having been brought forward.
    QTRY_VERIFY_WITH_TIMEOUT(isFocused(desktop, other->id), settleTimeoutMs);

    if (withToken) {
        const std::optional<QString> token = desktop.activationToken();
        QVERIFY2(token, "the desktop gave no activation token");
        // Has to be set before the launch below. XDG_ACTIVATION_TOKEN is the Wayland name for the
        // token and DESKTOP_STARTUP_ID the X11 one, so both ways of handing it over are covered.
        desktop.setEnvironmentVariable(QStringLiteral("XDG_ACTIVATION_TOKEN"), *token);
        desktop.setEnvironmentVariable(QStringLiteral("DESKTOP_STARTUP_ID"), *token);
    }
    // The second process has to end by itself. The checks after it look at the window id taken
    // from the first process, so a new window would not satisfy them.
    QVERIFY(desktop.launchRestova()->waitForCleanExit(settleTimeoutMs));

    if (withToken) {
        QTRY_VERIFY_WITH_TIMEOUT(isFocused(desktop, main.first().id), settleTimeoutMs);
    } else {
        // Focus may be refused; the window is then at least there and asks for attention.
        QTRY_VERIFY_WITH_TIMEOUT(desktop.windowById(main.first().id).value_or(Window()).focused ||
                                     desktop.windowById(main.first().id).value_or(Window()).demandsAttention,
                                 settleTimeoutMs);
    }
    // The fallback is a minimised window, so a main window that has vanished fails here instead of
    // passing.
    QVERIFY(!desktop.windowById(main.first().id).value_or(Window{.minimized = true}).minimized);
}

void TestDesktopScenarios::breakCoversEveryMonitorAboveOtherPrograms()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    const std::optional<Window> x11Program =
        openOtherProgram(desktop, QStringLiteral("An X11 program"), QStringLiteral("xcb"));
    const std::optional<Window> waylandProgram =
        openOtherProgram(desktop, QStringLiteral("A Wayland program"), QStringLiteral("wayland"));
    QVERIFY(x11Program && waylandProgram);
    // Makes sure that one program really runs through Xwayland and the other natively, since the
    // stacking check below is meant to cover both kinds.
    QVERIFY(x11Program->x11);
    QVERIFY(!waylandProgram->x11);

    // The lock outlasts everything tried on the windows below.
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("displayTarget"), QStringLiteral("all"))
                .bringForward(eyeRest, Desktop::now() + 3000, 60, 30)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();
    const QList<Window> breaks =
        desktop.waitForWindows(WindowTitles::breakWindow, int(Desktop::monitors().size()), Desktop::startTimeoutMs);
    QVERIFY2(!breaks.isEmpty(), qPrintable(desktop.describeWindows()));
    // Compares number, position and size at once: one break window for each monitor, in the same
    // order, filling it exactly.
    QCOMPARE(clientAreasOf(breaks), Desktop::monitors());
    for (const Window& window : breaks)
        QVERIFY(window.fullScreen);
    // The stored session supplies the two times used further down: skipAllowedAt, when the lock
    // ends, and endsAt, when the break would end without any key.
    const std::optional<BreakSession> session = StoreFile(desktop.storeFilePath()).scheduleState().activeBreakSession;
    QVERIFY(session);

    // Whichever program the user turns to stays below every break window.
    for (const Window& program : {*x11Program, *waylandProgram}) {
        QVERIFY(desktop.activate(program.id));
        // The expected outcome is that nothing changes, so there is no event to wait for; the
        // pause gives a wrong restacking time to happen.
        QTest::qWait(500);
        // A higher stackPosition is nearer the top.
        const int programPosition = desktop.windowById(program.id).value_or(Window()).stackPosition;
        for (const Window& window : desktop.windowsTitled(WindowTitles::breakWindow))
            QVERIFY2(window.stackPosition > programPosition,
                     qPrintable(QStringLiteral("%1 came above a break window").arg(program.title)));
    }

    // The window manager's close and minimise do not end the break.
    QVERIFY(desktop.requestClose(breaks.at(0).id));
    // Uses the second break window, so this scenario needs a desktop with at least two monitors.
    QVERIFY(desktop.requestMinimize(breaks.at(1).id));
    // Leaves time for a close or minimise that wrongly got through to take effect before the
    // windows are counted again.
    QTest::qWait(1500);
    QCOMPARE(clientAreasOf(desktop.waitForWindows(WindowTitles::breakWindow, int(breaks.size()), settleTimeoutMs)),
             Desktop::monitors());
    // Windows on the screen alone would not prove that the break goes on; the store must still
    // hold its session too.
    QVERIFY(StoreFile(desktop.storeFilePath()).scheduleState().activeBreakSession);

    // Once the lock has run out, Escape on the break screen ends the break.
    QVERIFY2(Desktop::now() < session->skipAllowedAt, "the checks above outlasted the skip lock");
    waitUntil(session->skipAllowedAt + 500);
    // The windows are looked up afresh, because the ids in `breaks` date from before the close and
    // minimise requests.
    const QList<Window> remaining = desktop.windowsTitled(WindowTitles::breakWindow);
    QVERIFY(!remaining.isEmpty());
    QVERIFY(desktop.activate(remaining.first().id));
    // The key press goes to whatever has the focus, so it must wait until the break window has it.
    QTRY_VERIFY_WITH_TIMEOUT(isFocused(desktop, remaining.first().id), settleTimeoutMs);
    QVERIFY(desktop.pressKey(escapeKey));
    QTRY_VERIFY_WITH_TIMEOUT(desktop.windowsTitled(WindowTitles::breakWindow).isEmpty(), settleTimeoutMs);
    // The windows would also disappear when the break runs its full time; only before endsAt does
    // their going show that Escape worked.
    QVERIFY2(Desktop::now() < session->endsAt, "the windows went at the break's end, not on Escape");
    QVERIFY(!restova->hasLogged(QStringLiteral("Break bypassed prematurely")));
}

void TestDesktopScenarios::breakOnOneMonitorCoversExactlyThatMonitor_data()
{
    QTest::addColumn<QString>("target");
    // An index into both Desktop::monitors() and the X11 names, which therefore have to be in the
    // same order.
    QTest::addColumn<int>("monitor");
    QTest::newRow("primary") << QStringLiteral("primary") << 0;
    QTest::newRow("selected, the second") << QStringLiteral("selected") << 1;
}

void TestDesktopScenarios::breakOnOneMonitorCoversExactlyThatMonitor()
{
    QFETCH(QString, target);
    QFETCH(int, monitor);
    Desktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    const QStringList monitorNames = x11MonitorNames(desktop);
    // Also guards the at(monitor) below, which must not be reached with an index past the end of
    // the list.
    QCOMPARE(monitorNames.size(), Desktop::monitors().size());

    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("displayTarget"), target)
                .setSetting(QStringLiteral("selectedMonitorName"), monitorNames.at(monitor))
                .bringForward(eyeRest, Desktop::now() + 3000, 30, 30)
                .applyTo(desktop));
    desktop.launchRestova();
    const QList<Window> breaks = desktop.waitForWindows(WindowTitles::breakWindow, 1, Desktop::startTimeoutMs);
    QVERIFY2(!breaks.isEmpty(), qPrintable(desktop.describeWindows()));
    QCOMPARE(clientAreasOf(breaks), QList<QRect>{Desktop::monitors().at(monitor)});
    // A second break window might come a little later than the first; the pause lets it show up
    // before the count.
    QTest::qWait(1000);
    QCOMPARE(desktop.windowsTitled(WindowTitles::breakWindow).size(), 1);
}

void TestDesktopScenarios::dueBreakWaitsWhileTheUserIsAway()
{
    // Must equal the idleThresholdMinutes of 1 seeded below, as 60'000 ms is one minute.
    constexpr int thresholdMs = 60'000;
    constexpr int idlePollMs = 5'000;
    constexpr int postponeMs = 60'000;
    // The returning user's last input before the postponed time: well inside the threshold, past a few polls.
    constexpr qint64 activeBeforeDueMs = 15'000;

    Desktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // Nobody touches this desktop. Some compositors count idle time from when a program asks to be told.
    const qint64 quietSince = Desktop::now();
    // The break falls due 60'000 + 2 * 5'000 = 70'000 ms after the quiet began, so idle time is 10
    // seconds past the threshold by then, even if counting started a little late.
    const qint64 dueAt = quietSince + thresholdMs + 2 * idlePollMs;
    QVERIFY(StoreSeed()
                .setSetting(QStringLiteral("idleThresholdMinutes"), 1)
                .setSetting(QStringLiteral("idleBehavior"), QStringLiteral("postpone"))
                .bringForward(eyeRest, dueAt, 10, 0)
                .applyTo(desktop));
    RestovaProcess* restova = desktop.launchRestova();
    QVERIFY(restova->waitForLog(QStringLiteral("Idle time comes from ") + desktop.idleService(), settleTimeoutMs * 3));

    QVERIFY(restova->waitForLog(QStringLiteral("[Scheduler] User is idle. Postponing break: Eye Rest"),
                                int(dueAt - Desktop::now()) + settleTimeoutMs));
    // Read only after the log line was seen, so it is no earlier than the moment of postponing and
    // can serve as the upper bound below.
    const qint64 postponedAt = Desktop::now();
    QVERIFY(desktop.windowsTitled(WindowTitles::breakWindow).isEmpty());
    const StoreFile store(desktop.storeFilePath());
    // The store may be written after the log line, so the new time is polled for.
    QTRY_VERIFY_WITH_TIMEOUT(store.scheduleState().nextTriggerTimes.value(eyeRest) != dueAt, 5000);
    const qint64 postponedTo = store.scheduleState().nextTriggerTimes.value(eyeRest);
    // The new time counts from the moment of postponing, which lies between dueAt and postponedAt.
    // With a due time of 0 and the log line seen at 2'000, anything from 60'000 to 62'000 passes.
    QVERIFY2(postponedTo >= dueAt + postponeMs && postponedTo <= postponedAt + postponeMs,
             qPrintable(QStringLiteral("due %1, postponed to %2").arg(dueAt).arg(postponedTo)));

    // Back before the new time, and still there as it nears: the break comes then, and is not put off again.
    QVERIFY(desktop.nudgePointer());
    // If the new time is 60 seconds off, this waits 45. The max keeps the wait from going negative
    // when less than 15 seconds are left.
    QTest::qWait(int(std::max<qint64>(0, postponedTo - activeBeforeDueMs - Desktop::now())));
    // At the postponed time the last input is then about 15 seconds old, under the 60-second
    // threshold. The first nudge alone would be nearly a minute old and could count as idle again.
    QVERIFY(desktop.nudgePointer());
    QTRY_VERIFY_WITH_TIMEOUT(!desktop.windowsTitled(WindowTitles::breakWindow).isEmpty(),
                             int(postponedTo - Desktop::now()) + settleTimeoutMs);
    QVERIFY2(Desktop::now() >= postponedTo, "the break came before its postponed time");
    QCOMPARE(restova->log().count(QStringLiteral("Postponing break")), 1);
}

void TestDesktopScenarios::twoMinuteNoticeReachesTheDesktop()
{
    Desktop desktop;
    QVERIFY2(desktop.start(), qPrintable(desktop.errorString()));
    // A few seconds before the notice is due.
    QVERIFY(StoreSeed().bringForward(eyeRest, Desktop::now() + 125'000, 60, 60).applyTo(desktop));
    desktop.launchRestova();
    const QString notice = QStringLiteral("Restova: Eye Rest in 2 minutes.");
    // The break is 125 seconds off when seeded, so its two-minute notice falls due about 5 seconds
    // later; the 20 seconds allowed also cover the program's start.
    QTRY_VERIFY_WITH_TIMEOUT(desktop.notices().contains(notice), settleTimeoutMs * 2);
    // Leaves time for a repeated notice to arrive, so that the count below can catch it.
    QTest::qWait(3000);
    QCOMPARE(desktop.notices().count(notice), 1);
}

// The test itself needs no graphical application object, as the windows all belong to the programs
// it launches.
QTEST_GUILESS_MAIN(TestDesktopScenarios)
#include "tst_desktop.moc"
