// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScopedVariable.h"
#include "XvfbDisplay.h"
#include "shell/linux/X11FullscreenWatcher.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <unistd.h>

namespace {
enum class Owner { Unnamed, OtherProgram, ThisProcess };

// The window manager's part, played by the test on a connection of its own: it writes what a window manager
// writes, the active window on the root and the state on the window.
class StandInManager
{
public:
    // A null name means the display in DISPLAY, so the X server must be up first. On failure the
    // pointer is null, and isOpen() has to be checked before any other call.
    StandInManager() : m_display(XOpenDisplay(nullptr)) {}
    ~StandInManager()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    // A copy would close the same connection a second time.
    StandInManager(const StandInManager&) = delete;
    StandInManager& operator=(const StandInManager&) = delete;

    bool isOpen() const { return m_display; }
    Display* display() const { return m_display; }
    // False makes the server create an atom it does not know yet, so a name works whether or not
    // the watcher has used it before.
    Atom atom(const char* name) const { return XInternAtom(m_display, name, False); }

    // A window of a program's; `framed`, it sits at the top left of a frame of the window manager's instead.
    Window window(const QRect& frame, Owner owner, const QList<QByteArray>& states = {}, bool framed = false)
    {
        Window parent = DefaultRootWindow(m_display);
        QRect place = frame;
        // With the frame at 100,50 the window inside it sits at 0,0 of its parent. A watcher that
        // took the window's own position would report 0,0, so this case makes it work out the
        // place on the root.
        if (framed) {
            parent = XCreateSimpleWindow(m_display, parent, frame.x(), frame.y(), unsigned(frame.width()),
                                         unsigned(frame.height()), 0, 0, 0);
            XMapWindow(m_display, parent);
            place.moveTo(0, 0);
        }
        const Window window = XCreateSimpleWindow(m_display, parent, place.x(), place.y(), unsigned(place.width()),
                                                  unsigned(place.height()), 0, 0, 0);
        if (owner != Owner::Unnamed) {
            // Any other process: the first one is never this test.
            const unsigned long pid = owner == Owner::ThisProcess ? getpid() : 1;
            // Xlib takes format 32 data as an array of C longs, even where a long has 64 bits;
            // hence unsigned long here and in the other property calls.
            XChangeProperty(m_display, window, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&pid), 1);
        }
        // The states are written before the window is mapped and before a caller activates it, so
        // the watcher finds them complete once the window gets the focus.
        setStates(window, states);
        XMapWindow(m_display, window);
        // Waits until the server has handled everything sent so far. Otherwise the requests could
        // still sit in this connection's buffer while the watcher asks on its own.
        XSync(m_display, False);
        return window;
    }

    // Replaces the whole list. An empty list leaves the property in place with no atoms in it,
    // which is how a window leaves full screen here.
    void setStates(Window window, const QList<QByteArray>& states)
    {
        QList<unsigned long> atoms;
        for (const QByteArray& state : states)
            atoms << atom(state.constData());
        XChangeProperty(m_display, window, atom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.constData()), int(atoms.size()));
        XSync(m_display, False);
    }

    // Only names the window on the root, as a window manager would; the input focus of the server
    // is not touched. None, which is 0, stands for no active window.
    void activate(Window window)
    {
        const unsigned long id = window;
        XChangeProperty(m_display, DefaultRootWindow(m_display), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
        XSync(m_display, False);
    }

    // A window's property of 32-bit values, as the window manager left it; nothing when it is not there.
    std::optional<QList<unsigned long>> property(Window window, const char* name) const
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        std::optional<QList<unsigned long>> values;
        // Reads at most 64 values, more than any property asked for here holds. A missing property
        // still counts as Success, but with the type None, so the type has to be checked too.
        if (XGetWindowProperty(m_display, window, atom(name), 0, 64, False, AnyPropertyType, &type, &format, &count,
                               &remaining, &data) == Success &&
            type != None && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            // Copies the values, since Xlib's buffer is freed below.
            values = QList<unsigned long>(longs, longs + count);
        }
        // Freed also when the format did not match, as Xlib may have handed out a buffer all the
        // same.
        if (data)
            XFree(data);
        return values;
    }

    // A request to the window manager, as a program or a pager sends it.
    void ask(Window window, const char* type, const QList<long>& data)
    {
        // Zeroed first, so the values a caller leaves out are sent as 0.
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atom(type);
        event.xclient.format = 32;
        // A client message of format 32 has room for five longs, so `data` may hold no more than
        // five.
        for (qsizetype i = 0; i < data.size(); ++i)
            event.xclient.data.l[i] = data[i];
        // Sent to the root with these two masks, because that is where a window manager listens;
        // the window meant is named inside the event.
        XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XSync(m_display, False);
    }

private:
    Display* m_display;
};

const QList<QByteArray> fullscreen{"_NET_WM_STATE_FULLSCREEN"};
// Smaller than the screen and away from its corner, so a report of it rests on the window's state
// and not on its covering the screen.
const QRect presentation(100, 50, 640, 480);
// Differs from `presentation`, so the tests can tell the witness from the window under test.
const QRect witnessFrame(0, 0, 1280, 1024);
} // namespace

// The focused full-screen window on an X server of the test's own. The watcher keeps a connection of its own,
// so the program under test needs no X platform of Qt's.
class TestFullscreenWatcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void factoryWatchesOnlyAnXDisplay_data();
    void factoryWatchesOnlyAnXDisplay();
    void focusedWindowIsReported_data();
    void focusedWindowIsReported();
    void followsTheFocusedWindow_data();
    void followsTheFocusedWindow();
    void stoppedReportsNothing();
    void windowManagersFullscreen();

private:
    // Puts a full-screen window in front and waits until it is reported, so that a later answer, even "none",
    // shows what the watcher made of the change that came after it.
    bool showWitness();

    std::unique_ptr<XvfbDisplay> m_server;
    std::optional<ScopedVariable> m_sessionType;
    std::optional<ScopedVariable> m_wayland;
    std::unique_ptr<StandInManager> m_manager;
    std::unique_ptr<X11FullscreenWatcher> m_watcher;
};

void TestFullscreenWatcher::initTestCase()
{
    m_sessionType.emplace("XDG_SESSION_TYPE", "x11");
    m_wayland.emplace("WAYLAND_DISPLAY", std::nullopt);
    // Started after the session variables are set and before any test opens a connection.
    m_server = std::make_unique<XvfbDisplay>();
    QVERIFY(m_server->isRunning());
}

void TestFullscreenWatcher::init()
{
    m_manager = std::make_unique<StandInManager>();
    QVERIFY(m_manager->isOpen());
    // The active window stands on the root and can outlast the connection that wrote it, so one
    // left by the test before is cleared ahead of the new watcher.
    m_manager->activate(None);
    // Not started here: some tests need a window in front before the watcher starts.
    m_watcher = std::make_unique<X11FullscreenWatcher>();
}

void TestFullscreenWatcher::cleanup()
{
    // Goes first, so that it does not see the manager's windows disappear.
    m_watcher.reset();
    // Its windows go with its connection.
    m_manager.reset();
}

void TestFullscreenWatcher::cleanupTestCase()
{
    m_server.reset();
    m_wayland.reset();
    m_sessionType.reset();
}

bool TestFullscreenWatcher::showWitness()
{
    // The watcher must have been started, or the wait below runs out and gives false.
    m_manager->activate(m_manager->window(witnessFrame, Owner::OtherProgram, fullscreen));
    // Runs the event loop while it waits, which lets the watcher handle what the X server sends.
    return QTest::qWaitFor([this] { return m_watcher->fullscreenWindow() == witnessFrame; });
}

void TestFullscreenWatcher::factoryWatchesOnlyAnXDisplay_data()
{
    QTest::addColumn<std::optional<QByteArray>>("display");
    QTest::addColumn<std::optional<QByteArray>>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<bool>("watched");

    // initTestCase() has run before any data function, so this is the display of the test's own
    // server.
    const std::optional<QByteArray> ours = qgetenv("DISPLAY");
    QTest::newRow("X11 session") << ours << std::optional<QByteArray>() << QByteArray("x11") << true;
    QTest::newRow("session type unknown") << ours << std::optional<QByteArray>() << QByteArray() << true;
    QTest::newRow("Wayland session by its display")
        << ours << std::optional<QByteArray>("wayland-0") << QByteArray("x11") << false;
    QTest::newRow("Wayland session by its type")
        << ours << std::optional<QByteArray>() << QByteArray("wayland") << false;
    QTest::newRow("no X display") << std::optional<QByteArray>() << std::optional<QByteArray>() << QByteArray("x11")
                                  << false;
    // A name is set but no server stands behind it, so the variable alone must not be enough.
    QTest::newRow("X display that does not answer")
        << std::optional<QByteArray>(":999") << std::optional<QByteArray>() << QByteArray("x11") << false;
}

void TestFullscreenWatcher::factoryWatchesOnlyAnXDisplay()
{
    QFETCH(std::optional<QByteArray>, display);
    QFETCH(std::optional<QByteArray>, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(bool, watched);
    // These lie over the variables set for the whole class and give them back at the end of each
    // row.
    const ScopedVariable displayVariable("DISPLAY", display);
    const ScopedVariable waylandVariable("WAYLAND_DISPLAY", waylandDisplay);
    // An empty string in the row means the variable is not set at all.
    const ScopedVariable typeVariable("XDG_SESSION_TYPE",
                                      sessionType.isEmpty() ? std::nullopt : std::optional(sessionType));
    QCOMPARE(bool(createFullscreenWatcher()), watched);
}

void TestFullscreenWatcher::focusedWindowIsReported_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<QList<QByteArray>>("states");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<bool>("reported");

    QTest::newRow("another program's, full screen") << Owner::OtherProgram << fullscreen << false << true;
    QTest::newRow("inside the window manager's frame") << Owner::OtherProgram << fullscreen << true << true;
    // Without a pid nothing says that the window belongs to this process, so it counts as another
    // program's.
    QTest::newRow("a program that does not say its pid") << Owner::Unnamed << fullscreen << false << true;
    QTest::newRow("full screen among other states")
        << Owner::OtherProgram << QList<QByteArray>{"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_FULLSCREEN"} << false << true;
    // Differs from the first row in the pid alone, so that is what keeps it from being reported.
    QTest::newRow("this process's own, full screen") << Owner::ThisProcess << fullscreen << false << false;
    QTest::newRow("another program's, not full screen") << Owner::OtherProgram << QList<QByteArray>() << false << false;
    QTest::newRow("another program's, maximized")
        << Owner::OtherProgram << QList<QByteArray>{"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
        << false << false;
}

void TestFullscreenWatcher::focusedWindowIsReported()
{
    QFETCH(Owner, owner);
    QFETCH(QList<QByteArray>, states);
    QFETCH(bool, framed);
    QFETCH(bool, reported);
    m_watcher->start();
    // The watcher begins with nothing to report, so a row that expects nothing would pass before
    // the watcher had looked. Starting from the witness, the empty answer has to come from the
    // change below.
    QVERIFY(showWitness());
    // Made after the witness was reported, so its signal is not counted.
    const QSignalSpy changes(m_watcher.get(), &FullscreenWatcher::changed);

    m_manager->activate(m_manager->window(presentation, owner, states, framed));

    const auto expected = reported ? std::optional(presentation) : std::nullopt;
    QTRY_COMPARE(m_watcher->fullscreenWindow(), expected);
    // One change of focus gives one signal, with no step in between, such as first reporting none
    // and then the new window.
    QCOMPARE(changes.count(), 1);
}

enum class Change { LeavesFullscreen, FocusToNormalWindow, FocusToNothing, MovesAndResizes, Destroyed };

void TestFullscreenWatcher::followsTheFocusedWindow_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<std::optional<QRect>>("expected");

    QTest::newRow("leaves full screen") << Change::LeavesFullscreen << std::optional<QRect>();
    QTest::newRow("focus moves to a normal window") << Change::FocusToNormalWindow << std::optional<QRect>();
    QTest::newRow("focus moves to no window") << Change::FocusToNothing << std::optional<QRect>();
    // The same numbers that the move below sends: 640 to the right, at the top, 640 wide and 512
    // high.
    QTest::newRow("moved and resized") << Change::MovesAndResizes << std::optional(QRect(640, 0, 640, 512));
    QTest::newRow("destroyed while focused") << Change::Destroyed << std::optional<QRect>();
}

void TestFullscreenWatcher::followsTheFocusedWindow()
{
    QFETCH(Change, change);
    QFETCH(std::optional<QRect>, expected);
    const Window window = m_manager->window(presentation, Owner::OtherProgram, fullscreen);
    m_manager->activate(window);
    m_watcher->start();
    // Compared without waiting: start() itself must read the window that was already in front.
    QCOMPARE(m_watcher->fullscreenWindow(), std::optional(presentation));
    const QSignalSpy changes(m_watcher.get(), &FullscreenWatcher::changed);

    switch (change) {
    case Change::LeavesFullscreen:
        m_manager->setStates(window, {});
        break;
    case Change::FocusToNormalWindow:
        // It has the same rectangle as the full-screen window, so only the missing state can make
        // the report empty.
        m_manager->activate(m_manager->window(presentation, Owner::OtherProgram));
        break;
    case Change::FocusToNothing:
        m_manager->activate(None);
        break;
    case Change::MovesAndResizes:
        // Changes the window without the focus or its state changing, so the watcher has to follow
        // its geometry as well.
        XMoveResizeWindow(m_manager->display(), window, 640, 0, 640, 512);
        XSync(m_manager->display(), False);
        break;
    case Change::Destroyed:
        // The root still names it: the watcher asks about a window that is no more.
        XDestroyWindow(m_manager->display(), window);
        XSync(m_manager->display(), False);
        break;
    }

    QTRY_COMPARE(m_watcher->fullscreenWindow(), expected);
    QCOMPARE(changes.count(), 1);
    // And it goes on following.
    QVERIFY(showWitness());
}

void TestFullscreenWatcher::stoppedReportsNothing()
{
    m_watcher->start();
    QVERIFY(showWitness());
    const QSignalSpy changes(m_watcher.get(), &FullscreenWatcher::changed);

    m_watcher->stop();
    // stop() takes the report back at once, without the event loop running.
    QCOMPARE(m_watcher->fullscreenWindow(), std::nullopt);
    QCOMPARE(changes.count(), 1);

    // Comes into focus while the watcher is stopped, so it can only be learned of by starting
    // again.
    m_manager->activate(m_manager->window(presentation, Owner::OtherProgram, fullscreen));
    // Started again, it tells the window in front at once.
    m_watcher->start();
    QCOMPARE(m_watcher->fullscreenWindow(), std::optional(presentation));
    // One signal from stop(), which emptied the report, and one from the new start().
    QCOMPARE(changes.count(), 2);
}

void TestFullscreenWatcher::windowManagersFullscreen()
{
    // A real window manager: it frames the window, gives it the focus and makes it full screen when asked.
    QProcess openbox;
    openbox.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    QVERIFY2(openbox.waitForStarted(), qPrintable(openbox.errorString()));
    // It announces itself at once, and drops what it was sent while it set up: it is ready once it answers.
    const Window root = DefaultRootWindow(m_manager->display());
    // Sends the request anew at each try, since one sent too early is lost. A property not there
    // yet compares unequal and counts as no answer.
    const auto answers = [this, root] {
        m_manager->ask(root, "_NET_NUMBER_OF_DESKTOPS", {1});
        return m_manager->property(root, "_NET_NUMBER_OF_DESKTOPS") == QList<unsigned long>{1};
    };
    QTRY_VERIFY_WITH_TIMEOUT(answers(), 10000);
    m_watcher->start();

    // With a window manager running, mapping the window becomes a request to it, so framing
    // happens some time after this returns.
    const Window window = m_manager->window(presentation, Owner::OtherProgram);
    // Managed, framed and mapped: a request about a window it does not manage yet is lost.
    QTRY_VERIFY(m_manager->property(window, "WM_STATE").has_value());
    // The 2 marks the request as coming from a pager, that is, from the user's direct action, and
    // CurrentTime leaves out a real time stamp.
    m_manager->ask(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime});
    // Waits for openbox's own write to the root, so the next check is made with a normal window in
    // focus.
    QTRY_COMPARE(m_manager->property(root, "_NET_ACTIVE_WINDOW"), std::optional(QList<unsigned long>{window}));
    QCOMPARE(m_watcher->fullscreenWindow(), std::nullopt);

    // The action numbers of a _NET_WM_STATE request, which come first in its data.
    const long add = 1;
    const long remove = 0;
    const long fullscreenAtom = long(m_manager->atom("_NET_WM_STATE_FULLSCREEN"));
    // After the action come the state to change, a second state, here 0 for none, and 1 for a
    // request from a normal program.
    m_manager->ask(window, "_NET_WM_STATE", {add, fullscreenAtom, 0, 1});
    // openbox enlarges the window from 640 by 480 to the whole screen. State and size may reach
    // the watcher one after the other, so the final rectangle is waited for.
    QTRY_COMPARE(m_watcher->fullscreenWindow(), std::optional(QRect(0, 0, 1280, 1024)));

    m_manager->ask(window, "_NET_WM_STATE", {remove, fullscreenAtom, 0, 1});
    QTRY_COMPARE(m_watcher->fullscreenWindow(), std::nullopt);

    openbox.terminate();
    // Waited for so that openbox is gone before cleanup() closes the connections and the server
    // ends.
    QVERIFY(openbox.waitForFinished());
}

// The application object comes first, as the watcher and the signal waits need its event loop. It
// is built before initTestCase() starts the X server, so Qt's own platform does not depend on that
// server.
int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    TestFullscreenWatcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fullscreenwatcher.moc"
