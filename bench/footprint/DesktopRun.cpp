// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopRun.h"

#include "EventWait.h"
#include "ProcessReadings.h"
#include "StoreFile.h"
#include "StoreSeed.h"
#include "WindowTitles.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {
// Measures one variant of a program on a test desktop of its own. The desktop and the window watch
// come up first, then the program is launched, its main window and a break are awaited if the
// variant asks for them, and memory and activity are read at set moments. Times are counted from
// the launch moment, or for memory from the break's end, and window times come from the watch's
// arrivals. The first step that fails leaves its reason in m_error and ends the run without
// figures.
const QString brought = QStringLiteral("eye-rest");
constexpr int breakWindowCount = 3;
// Time for the store to be written, a break's windows to go after its planned end, a closed window to leave the list.
constexpr qint64 settleMs = 15000;
// A reading taken later than this after its moment is noted.
constexpr qint64 lateMs = 500;
constexpr int logTailLines = 20;

// Decimal, the form in which ids are looked up in findWindows' result and handed to xprop and the
// close request.
QString windowId(quint32 window)
{
    return QString::number(window);
}

} // namespace

DesktopRun::DesktopRun(const Variant& variant, QString program) : m_variant(variant), m_program(std::move(program)) {}

std::optional<RunFigures> DesktopRun::measure()
{
    // Without a compositor: on Xvfb it composites every screen in software, inside the one X server every program
    // waits on, which would put the X server's compositing into the figures of whichever program draws most.
    if (!m_desktop.start(TestDesktop::Tray::Running, TestDesktop::Compositor::Missing)) {
        fail(QStringLiteral("the desktop did not start: ") + m_desktop.errorString());
        return std::nullopt;
    }
    // Watching starts before the launch, so that the program's first window cannot come unnoticed.
    if (!m_watch.start(m_desktop)) {
        fail(QStringLiteral("xprop did not report the managed windows"));
        return std::nullopt;
    }
    // The main window is awaited before the break, because runBreak may have to close it and needs
    // its id.
    if (!launch() || (m_variant.windowAtStart && !waitForMainWindow()))
        return std::nullopt;
    // The memory reading counts from the launch, unless the variant wants it counted from the
    // break's end.
    qint64 memoryFrom = m_execAt;
    if (m_variant.breakDueMs) {
        const std::optional<qint64> breakEnded = runBreak();
        if (!breakEnded)
            return std::nullopt;
        if (m_variant.memoryAfterBreakEnd)
            memoryFrom = *breakEnded;
    }
    // Reopening comes after the readings, so the second process cannot weigh on them.
    if (!readFigures(memoryFrom) || (m_variant.reopenMainWindowAtEnd && !reopenMainWindow()))
        return std::nullopt;
    // A peer without any window does not fail the run; its figures then simply lack ExecToWindow.
    if (m_variant.program == Variant::Program::Peer)
        findPeerWindow();
    return m_figures;
}

bool DesktopRun::launch()
{
    if (m_variant.program == Variant::Program::Restova) {
        StoreSeed seed;
        if (m_variant.startMinimized)
            seed.setSetting(QStringLiteral("startMinimized"), true);
        if (m_variant.breakDueMs) {
            // Counted from the seeding, a little before m_execAt: the program's own start takes up
            // part of breakDueMs.
            m_breakDueAt = EventWait::now() + *m_variant.breakDueMs;
            seed.setSetting(QStringLiteral("displayTarget"), QStringLiteral("all"))
                .bringForward(brought, m_breakDueAt, m_variant.breakSeconds, 0);
        }
        if (!seed.applyTo(m_desktop))
            return fail(QStringLiteral("the store could not be written"));
    }
    // Taken before the process is created, so the figures include the cost of creating it.
    m_execAt = EventWait::now();
    m_process = m_desktop.launch(m_program, {}, logPath());
    if (!m_process->waitForStarted())
        return fail(QStringLiteral("%1 did not start: %2").arg(m_program, m_process->errorString()));
    return true;
}

// Looks from the first arrival on, and uses the time the window was managed rather than the time
// it was found here, so the search adds nothing to the figure.
bool DesktopRun::waitForMainWindow()
{
    const QList<WindowWatch::Arrival> found =
        waitForWindows(WindowTitles::main, 1, 0, m_execAt + DesktopSession::startTimeoutMs);
    if (found.isEmpty())
        return fail(QStringLiteral("no main window was managed within %1 ms").arg(DesktopSession::startTimeoutMs));
    m_mainWindow = found.first().window;
    m_figures.insert(Figure::ExecToWindow, double(found.first().at - m_execAt));
    return true;
}

// Follows one break from its windows' arrival to their disappearance, and returns the moment they
// were seen gone. The session has to be read while the break runs, as its start and planned end
// come from there.
std::optional<qint64> DesktopRun::runBreak()
{
    // Long before the break is due: what came so far is not of it.
    const QList<WindowWatch::Arrival> windows =
        waitForWindows(WindowTitles::breakWindow, breakWindowCount, m_watch.arrivals().size(),
                       m_breakDueAt + DesktopSession::startTimeoutMs);
    if (windows.size() < breakWindowCount) {
        fail(QStringLiteral("%1 break windows were managed, not %2").arg(windows.size()).arg(breakWindowCount));
        return std::nullopt;
    }
    // The break counts as shown when its last window is managed, whichever of them that is.
    const qint64 lastManaged =
        std::max_element(windows.begin(), windows.end(), [](const auto& a, const auto& b) { return a.at < b.at; })->at;
    // The store is written on a thread of its own and may follow the windows by a moment. Read from there, not from
    // the history, the start needs no SQLite in the measurer, whose pages the program's would share.
    const StoreFile store(m_desktop.storeFilePath());
    std::optional<BreakSession> session;
    // The predicate stores what it reads, so the session found by the last look is still there
    // after the wait.
    EventWait::until([&] { return (session = store.scheduleState().activeBreakSession).has_value(); },
                     lastManaged + settleMs);
    if (!session) {
        fail(QStringLiteral("the store holds no running break"));
        return std::nullopt;
    }
    // With a start at 1,000 and windows managed at 1,180, 1,200 and 1,250, the latency is 250 ms.
    m_figures.insert(Figure::BreakLatency, double(lastManaged - session->startedAt));

    // It runs to its end by itself.
    const auto gone = [&] {
        return std::none_of(windows.begin(), windows.end(),
                            [this](const auto& w) { return m_watch.isListed(w.window); });
    };
    // The wait is set by the session's own end, plus time for the windows to go.
    if (!EventWait::until(gone, session->endsAt + settleMs)) {
        fail(QStringLiteral("the break windows were still there long after the break's end"));
        return std::nullopt;
    }
    // Taken before the main window is closed, so the wait for that close counts towards the time
    // up to the memory reading.
    const qint64 ended = EventWait::now();

    // m_mainWindow is set only by waitForMainWindow, so a variant that closes the window must also
    // have windowAtStart.
    if (m_variant.closeMainWindowAfterBreak) {
        // Closed, it goes to the tray.
        if (!m_desktop.requestClose(windowId(m_mainWindow))) {
            fail(QStringLiteral("wmctrl could not ask for the main window's close"));
            return std::nullopt;
        }
        if (!EventWait::until([this] { return !m_watch.isListed(m_mainWindow); }, EventWait::now() + settleMs)) {
            fail(QStringLiteral("the main window did not go when closed"));
            return std::nullopt;
        }
    }
    return ended;
}

// Gathers the readings as timed steps and takes them in order of their moments, because the memory
// reading may fall before, within or after the activity span.
bool DesktopRun::readFigures(qint64 memoryFrom)
{
    const ProcessReadings readings(m_process->processId());
    // Shared by the two activity steps: the first fills it, the second works out the rates from
    // it. It outlives both, as they run within this method.
    std::optional<ProcessReadings::Counters> spanStart;
    struct Reading
    {
        qint64 at;
        std::function<bool()> take;
    };
    std::vector<Reading> steps;
    steps.push_back({memoryFrom + m_variant.memoryAtMs, [&] {
                         const std::optional<ProcessReadings::Memory> memory = readings.memory();
                         if (!memory)
                             return false;
                         m_figures.insert(Figure::Rss, memory->rss);
                         m_figures.insert(Figure::Pss, memory->pss);
                         m_figures.insert(Figure::Uss, memory->uss);
                         m_figures.insert(Figure::Anonymous, memory->anonymous);
                         return true;
                     }});
    if (m_variant.activity) {
        steps.push_back({m_execAt + m_variant.activity->fromMs, [&] {
                             spanStart = readings.counters();
                             return spanStart.has_value();
                         }});
        steps.push_back({m_execAt + m_variant.activity->toMs, [&] {
                             const std::optional<ProcessReadings::Counters> spanEnd = readings.counters();
                             // Rates need both ends of the span; without either, the step fails
                             // and with it the run.
                             if (!spanEnd || !spanStart)
                                 return false;
                             m_figures.insert(Figure::Cpu, ProcessReadings::cpuPercent(*spanStart, *spanEnd));
                             m_figures.insert(Figure::Switches,
                                              ProcessReadings::switchesPerSecond(*spanStart, *spanEnd));
                             return true;
                         }});
    }
    // Stable, so that steps due at the same moment keep the order they were added in: memory, span
    // start, span end.
    std::stable_sort(steps.begin(), steps.end(), [](const Reading& a, const Reading& b) { return a.at < b.at; });
    for (const Reading& step : steps) {
        EventWait::until(step.at);
        // A late reading is still used; the warning only lets whoever reads the figures judge
        // them.
        if (const qint64 late = EventWait::now() - step.at; late > lateMs)
            qWarning("[Footprint] %s: a reading came %lld ms after its moment", qPrintable(m_variant.name), late);
        // Whether the program still runs is asked first, so no reading is tried for a process
        // already known to have ended.
        if (!running() || !step.take())
            return fail(QStringLiteral("the program ended before its readings"));
    }
    return true;
}

bool DesktopRun::reopenMainWindow()
{
    // Arrivals up to here are left out, or the main window of the first start would be taken for
    // the reopened one.
    const qsizetype from = m_watch.arrivals().size();
    const qint64 startedAt = EventWait::now();
    // Has a log of its own, so the first program's log, which fail() quotes, is not mixed with it.
    QProcess* second = m_desktop.launch(m_program, {}, logPath(QStringLiteral("second-start.log")));
    if (!second->waitForStarted())
        return fail(QStringLiteral("the second start did not start: ") + second->errorString());
    const QList<WindowWatch::Arrival> found =
        waitForWindows(WindowTitles::main, 1, from, startedAt + DesktopSession::startTimeoutMs);
    if (found.isEmpty())
        return fail(QStringLiteral("a second start did not bring the main window back"));
    // From just before the second launch to the window being managed again, so the second
    // process's start is included.
    m_figures.insert(Figure::ReopenLatency, double(found.first().at - startedAt));
    return true;
}

// Finds the peer's window by its process id instead of a title. It runs at the end, when asking
// xprop window by window can no longer delay a reading, and the arrival times were stamped long
// before.
void DesktopRun::findPeerWindow()
{
    const qint64 pid = m_process->processId();
    const QList<WindowWatch::Arrival>& arrivals = m_watch.arrivals();
    const auto own = std::find_if(arrivals.begin(), arrivals.end(), [&](const WindowWatch::Arrival& arrival) {
        // "_NET_WM_PID(CARDINAL) = 1234"; nothing once the window has gone.
        const QByteArray reply = m_desktop
                                     .run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId(arrival.window),
                                                                    QStringLiteral("_NET_WM_PID")})
                                     .value_or(QByteArray());
        // Without "=" the index is -1 and the whole reply is parsed; an empty or unreadable one
        // gives 0, which is no running program's id.
        return reply.mid(reply.indexOf('=') + 1).trimmed().toLongLong() == pid;
    });
    if (own != arrivals.end()) {
        m_figures.insert(Figure::ExecToWindow, double(own->at - m_execAt));
    } else if (!arrivals.isEmpty()) {
        qInfo("[Footprint] %s: no window names its process; the first that came is taken", qPrintable(m_variant.name));
        m_figures.insert(Figure::ExecToWindow, double(arrivals.first().at - m_execAt));
    }
}

// Returns up to `count` arrivals whose windows match the title, starting at index `from` of the
// arrivals. There are fewer when the deadline passes or the program ends, so callers have to check
// the number.
QList<WindowWatch::Arrival> DesktopRun::waitForWindows(const QString& titlePattern, int count, qsizetype from,
                                                       qint64 deadline)
{
    QList<WindowWatch::Arrival> matched;
    qsizetype looked = from;
    while (matched.size() < count) {
        // Titles are asked only once enough windows have come: the asking holds the event loop, and with it the
        // stamping of the next arrival.
        const qsizetype wanted = looked + count - matched.size();
        // The wait also ends when the program does, and then reports success; the second check
        // tells that apart from enough arrivals.
        if (!EventWait::until([&] { return m_watch.arrivals().size() >= wanted || !running(); }, deadline) ||
            !running())
            break;
        const QStringList titled = m_desktop.findWindows(titlePattern, false);
        // `looked` moves past each arrival, matching or not, so none is counted twice.
        for (; looked < m_watch.arrivals().size(); ++looked) {
            const WindowWatch::Arrival& arrival = m_watch.arrivals().at(looked);
            if (titled.contains(windowId(arrival.window)))
                matched.append(arrival);
        }
    }
    // One round can bring more matches than asked for; the earliest are kept.
    return matched.mid(0, count);
}

QString DesktopRun::logPath(const QString& name) const
{
    return QDir(m_desktop.rootPath()).filePath(name);
}

// False before the launch too. A process still starting counts as running.
bool DesktopRun::running() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

// Always returns false, so that a bool step can report and leave in one statement. Without a
// readable log, as when the desktop did not start, the reason stands alone.
bool DesktopRun::fail(const QString& why)
{
    m_error = why;
    QFile log(logPath());
    if (log.open(QIODevice::ReadOnly)) {
        const QStringList lines = QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Blank lines are already dropped: of 50 remaining lines the last 20 are quoted, from
        // index 30 on, and of 5 all of them.
        if (!lines.isEmpty())
            m_error += QStringLiteral("; the program's last lines:\n  ") +
                       lines.mid(std::max<qsizetype>(0, lines.size() - logTailLines)).join(QStringLiteral("\n  "));
    }
    return false;
}
