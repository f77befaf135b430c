// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QWindow>

// Windows, monitors and the tray icon through Qt, on two offscreen screens at twice the scale, so that physical
// and logical pixels differ: LEFT is 1920 x 1080 physical pixels at (0, 0), RIGHT 2560 x 1440 at (1920, 0).
class TestQtDesktopShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void optionsApplied_data();
    void optionsApplied();
    void positionsArePhysical();
    void fullScreenOnTheMonitorOfItsPosition_data();
    void fullScreenOnTheMonitorOfItsPosition();
    void centredOnTheMonitorOfItsPosition_data();
    void centredOnTheMonitorOfItsPosition();
    void showAndHide();
    void tokenOnAPlatformThatTakesNone();
    void createdAndDestroyedNotices();
    void closeHandlerMayRefuse();
    void windowManagerClose_data();
    void windowManagerClose();
    void forcedMinimise_data();
    void forcedMinimise();
    void labelStaysTakenUntilDestroyed();
    void factoryWithoutWindow();
    void hiddenWindowMadeWhenFirstNeeded_data();
    void hiddenWindowMadeWhenFirstNeeded();
    void hiddenWindowClosedBeforeMade();
    void hiddenWindowReleased_data();
    void hiddenWindowReleased();
    void focusLost();
    void monitorsInPhysicalPixels();
    void trayIconClicksOfEveryButton_data();
    void trayIconClicksOfEveryButton();
    void applicationIcon();

private:
    // Gives null both for a label the factory was never asked for and for a window that has since
    // been deleted, so one null check covers "not built yet" and "already gone".
    QWindow* windowOf(const QString& label) const { return m_made.value(label); }
    // Carries out pending deleteLater() calls at once. A plain processEvents() from a test
    // function leaves such deletions waiting, so tests that check a closed window without a QTRY
    // macro or qWait() call this first.
    static void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before m_shell, which is built with it: members are destroyed in reverse order, so
    // the clock outlives the shell.
    FakeClock m_clock;
    std::unique_ptr<QtDesktopShell> m_shell;
    // The last window the factory built for each label. The shell owns the windows; a QPointer
    // turns null when its window is deleted, which is how the tests see a deletion without
    // touching freed memory.
    QHash<QString, QPointer<QWindow>> m_made;
    // The page address of each factory call, in order. Its size is therefore the number of windows
    // built so far, which the tests use to prove that nothing was built, or nothing built twice.
    QStringList m_addresses;
};

// QTest runs this before each test function and again before each data row, so every row starts
// with a new shell and empty records.
void TestQtDesktopShell::init()
{
    m_made.clear();
    m_addresses.clear();
    // The factory stands in for the one that would build a real page window. It hands over a plain
    // QWindow without a parent and notes the label and address, so that the tests can look at a
    // window the shell otherwise keeps to itself.
    m_shell = std::make_unique<QtDesktopShell>(
        [this](const QString& label, const QString& pageAddress) {
            m_addresses << pageAddress;
            auto* window = new QWindow;
            m_made.insert(label, window);
            return window;
        },
        m_clock);
}

void TestQtDesktopShell::cleanup()
{
    // The shell has to go before the loop looks at the pointers. No event loop runs in between, so
    // a window left to deleteLater() at this point would still count as alive and fail the check.
    m_shell.reset();
    for (const QPointer<QWindow>& window : std::as_const(m_made))
        QVERIFY2(!window, "the shell deletes the windows it owns");
}

void TestQtDesktopShell::optionsApplied_data()
{
    // One row is a set of options and what the QWindow must show for it. The flags are compared as
    // a whole, so a hint too many fails a row just as a missing one does.
    QTest::addColumn<WindowOptions>("options");
    QTest::addColumn<Qt::WindowFlags>("flags");
    QTest::addColumn<bool>("fixedSize");
    QTest::addColumn<int>("alphaBits");

    WindowOptions main;
    main.title = QStringLiteral("Restova");
    main.width = 950;
    main.height = 700;
    main.visible = false;
    // An alpha size of -1 is what a QSurfaceFormat holds when nobody set it: an opaque window must
    // leave the format alone.
    QTest::newRow("main window") << main << Qt::WindowFlags(Qt::Window) << false << -1;

    WindowOptions popup;
    popup.title = QStringLiteral("Restova tray");
    popup.width = 260;
    popup.height = 340;
    popup.visible = false;
    popup.decorations = false;
    popup.transparent = true;
    popup.alwaysOnTop = true;
    popup.skipTaskbar = true;
    popup.resizable = false;
    // The transparent popup is the row that must ask for 8 alpha bits, and the one that is not
    // resizable, so its minimum and maximum size must be equal.
    QTest::newRow("tray popup") << popup << (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) << true
                                << 8;

    WindowOptions unclosable;
    unclosable.title = QStringLiteral("Decorated");
    unclosable.closable = false;
    // Qt::CustomizeWindowHint switches off the default title bar hints, so the title and the
    // system menu have to be named again; the close and minimise buttons are absent because their
    // hints are not. The row leaves visible at its default, which is true.
    QTest::newRow("decorated, without a close or minimise button")
        << unclosable << (Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
        << false << -1;
}

void TestQtDesktopShell::optionsApplied()
{
    QFETCH(WindowOptions, options);
    QFETCH(Qt::WindowFlags, flags);
    QFETCH(bool, fixedSize);
    QFETCH(int, alphaBits);

    m_shell->createWindow(QStringLiteral("w"), QStringLiteral("/?window=tray"), options);
    // A hidden window is made when first shown.
    QCOMPARE(windowOf(QStringLiteral("w")) != nullptr, options.visible);
    // The two hidden rows need this call to get a window at all; after it, the same checks hold
    // for every row, and the single address shows that the factory ran once.
    if (!options.visible)
        m_shell->showWindow(QStringLiteral("w"));

    QWindow* window = windowOf(QStringLiteral("w"));
    QVERIFY(window);
    QCOMPARE(m_addresses, QStringList{QStringLiteral("/?window=tray")});
    QCOMPARE(window->flags(), flags);
    QCOMPARE(window->title(), options.title);
    QCOMPARE(window->size(), QSize(options.width, options.height));
    // Qt has no flag for a fixed size on a QWindow; a window cannot be resized when its minimum
    // and maximum size are the same.
    QCOMPARE(window->minimumSize() == window->maximumSize(), fixedSize);
    // The requested format is what the shell asked for. The actual format depends on what the
    // platform grants, so it would say less about the shell.
    QCOMPARE(window->requestedFormat().alphaBufferSize(), alphaBits);
    QVERIFY(window->isVisible());
}

void TestQtDesktopShell::positionsArePhysical()
{
    WindowOptions options;
    options.width = 200;
    options.height = 100;
    // Physical x is 2320, which lies on RIGHT. Only the distance from the screen's corner is
    // divided by the scale of 2, the corner itself stays at 1920: 1920 + 400 / 2 = 2120, and y is
    // 200 / 2 = 100.
    options.x = 1920 + 400;
    options.y = 200;
    m_shell->createWindow(QStringLiteral("w"), QStringLiteral("/"), options);
    QWindow* window = windowOf(QStringLiteral("w"));

    // On RIGHT, 400 physical pixels from its left edge are 200 logical ones; the size stays logical.
    QCOMPARE(window->framePosition(), QPoint(1920 + 200, 100));
    QCOMPARE(window->size(), QSize(200, 100));
    QCOMPARE(m_shell->currentMonitor(QStringLiteral("w"))->name, QStringLiteral("RIGHT"));

    // The target lies on LEFT while the window is still on RIGHT, so the conversion must use the
    // monitor of the new position: 300 / 2 = 150 and 100 / 2 = 50. Reckoned from RIGHT's corner, x
    // would be 1920 + (300 - 1920) / 2 = 1110, which is on neither screen.
    m_shell->moveWindow(QStringLiteral("w"), QPoint(300, 100));
    QCOMPARE(window->framePosition(), QPoint(150, 50));
    QCOMPARE(m_shell->currentMonitor(QStringLiteral("w"))->name, QStringLiteral("LEFT"));
}

void TestQtDesktopShell::fullScreenOnTheMonitorOfItsPosition_data()
{
    QTest::addColumn<std::optional<int>>("x");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRect>("geometry");

    // The boundary case: LEFT's last physical column is 1919, so 1920 already belongs to RIGHT.
    // The expected geometry is logical, 2560 / 2 by 1440 / 2.
    QTest::newRow("at RIGHT's corner") << std::optional(1920) << "RIGHT" << QRect(1920, 0, 1280, 720);
    QTest::newRow("inside LEFT") << std::optional(500) << "LEFT" << QRect(0, 0, 960, 540);
    QTest::newRow("no position: the primary monitor") << std::optional<int>() << "LEFT" << QRect(0, 0, 960, 540);
}

void TestQtDesktopShell::fullScreenOnTheMonitorOfItsPosition()
{
    QFETCH(std::optional<int>, x);
    QFETCH(QString, screen);
    QFETCH(QRect, geometry);
    WindowOptions options;
    options.x = x;
    // Both coordinates are given or neither is, so the row without a position really has none.
    options.y = x ? std::optional(0) : std::nullopt;
    options.fullscreen = true;
    options.alwaysOnTop = true;
    options.decorations = false;
    options.resizable = false;
    options.closable = false;

    m_shell->createWindow(QStringLiteral("break_window_0"), QStringLiteral("/?window=break"), options);

    QWindow* window = windowOf(QStringLiteral("break_window_0"));
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowStates(), Qt::WindowFullScreen);
    QCOMPARE(window->screen()->name(), screen);
    // Polled, since a platform may deliver the full screen geometry through the event loop after
    // the window is shown.
    QTRY_COMPARE(window->geometry(), geometry);
}

void TestQtDesktopShell::centredOnTheMonitorOfItsPosition_data()
{
    QTest::addColumn<std::optional<QPoint>>("position");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QRect>("geometry");

    // LEFT is 960 x 540 logical pixels at (0, 0), RIGHT 1280 x 720 at (1920, 0).
    QTest::newRow("no position: the primary monitor")
        << std::optional<QPoint>() << QSize(400, 200) << true << QRect(280, 170, 400, 200);
    // The position merely picks the monitor; the window does not stay at its corner. On RIGHT the
    // margins are (1280 - 800) / 2 = 240 and (720 - 560) / 2 = 80.
    QTest::newRow("fits RIGHT") << std::optional(QPoint(1920, 0)) << QSize(800, 560) << false
                                << QRect(1920 + 240, 80, 800, 560);
    // Each direction is limited on its own: the height of 560 is cut to LEFT's 540, which puts y
    // at 0, while the width of 800 fits and leaves a margin of (960 - 800) / 2 = 80.
    QTest::newRow("taller than LEFT: as high as LEFT")
        << std::optional(QPoint(100, 100)) << QSize(800, 560) << false << QRect(80, 0, 800, 540);
    // The physical point (2500, 900) is inside RIGHT, which reaches to x = 4479 and y = 1439. As a
    // logical point it would lie outside, since RIGHT is 720 logical pixels high. Both 1500 and
    // 900 are cut, to 1280 and 720.
    QTest::newRow("larger than RIGHT both ways: RIGHT's size")
        << std::optional(QPoint(2500, 900)) << QSize(1500, 900) << false << QRect(1920, 0, 1280, 720);
}

void TestQtDesktopShell::centredOnTheMonitorOfItsPosition()
{
    QFETCH(std::optional<QPoint>, position);
    QFETCH(QSize, size);
    QFETCH(bool, resizable);
    QFETCH(QRect, geometry);
    WindowOptions options;
    options.width = size.width();
    options.height = size.height();
    options.center = true;
    options.resizable = resizable;
    // Without a frame, which the offscreen platform would keep on the monitor by moving a window at its edge.
    options.decorations = false;
    if (position) {
        options.x = position->x();
        options.y = position->y();
    }
    m_shell->createWindow(QStringLiteral("w"), QStringLiteral("/"), options);

    QWindow* window = windowOf(QStringLiteral("w"));
    // Even a window cut to the size of its monitor stays an ordinary one and does not turn full
    // screen.
    QCOMPARE(window->windowStates(), Qt::WindowNoState);
    QCOMPARE(window->geometry(), geometry);
    // The fixed size must be the one after cutting. With a minimum height of 560 left from the
    // options, the window could not stay at LEFT's 540.
    if (!resizable) {
        QCOMPARE(window->minimumSize(), geometry.size());
        QCOMPARE(window->maximumSize(), geometry.size());
    }
}

void TestQtDesktopShell::showAndHide()
{
    WindowOptions options;
    options.visible = false;
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), options);
    // Asking about a window that is known but not built yet answers false and is no error.
    QVERIFY(!m_shell->isWindowVisible(QStringLiteral("main")));

    m_shell->showWindow(QStringLiteral("main"));
    QVERIFY(m_shell->isWindowVisible(QStringLiteral("main")));
    QVERIFY(windowOf(QStringLiteral("main"))->isVisible());

    m_shell->hideWindow(QStringLiteral("main"));
    QVERIFY(!m_shell->isWindowVisible(QStringLiteral("main")));
    QVERIFY(!windowOf(QStringLiteral("main"))->isVisible());

    // ignoreMessage() also demands the message: the test fails if the warning does not come. An
    // unknown label is thus reported and otherwise left alone, and asking for its visibility gives
    // false.
    QTest::ignoreMessage(QtWarningMsg, "There is no window labelled tray");
    m_shell->showWindow(QStringLiteral("tray"));
    QVERIFY(!m_shell->isWindowVisible(QStringLiteral("tray")));
}

// The second argument of showWindow() is a launch token. The offscreen platform has no use for
// one, and the window must be shown and activated all the same.
void TestQtDesktopShell::tokenOnAPlatformThatTakesNone()
{
    WindowOptions options;
    options.visible = false;
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), options);

    m_shell->showWindow(QStringLiteral("main"), "launch-1");

    QVERIFY(m_shell->isWindowVisible(QStringLiteral("main")));
    // Activation arrives through the event loop, so it is polled, whereas visibility holds as soon
    // as showWindow() returns.
    QTRY_VERIFY(windowOf(QStringLiteral("main"))->isActive());
}

void TestQtDesktopShell::createdAndDestroyedNotices()
{
    QSignalSpy created(m_shell.get(), &DesktopShell::windowCreated);
    QSignalSpy destroyed(m_shell.get(), &DesktopShell::windowDestroyed);

    m_shell->createWindow(QStringLiteral("tray"), QStringLiteral("/?window=tray"), WindowOptions());
    // The window is known at once but its notice waits for the event loop, so a caller can finish
    // its own bookkeeping after createWindow() before windowCreated reaches anyone.
    QCOMPARE(created.size(), 0);
    QVERIFY(m_shell->hasWindow(QStringLiteral("tray")));

    QTRY_COMPARE(created.size(), 1);
    QCOMPARE(created.constFirst().constFirst().toString(), QStringLiteral("tray"));

    m_shell->closeWindow(QStringLiteral("tray"));
    // The QTRY macros wait with qWait(), which also carries out deferred deletions, so
    // deleteClosedWindows() is not needed here. By the time the notice has come, the label is free
    // and the window deleted.
    QTRY_COMPARE(destroyed.size(), 1);
    QCOMPARE(destroyed.constFirst().constFirst().toString(), QStringLiteral("tray"));
    QVERIFY(!m_shell->hasWindow(QStringLiteral("tray")));
    QVERIFY(!windowOf(QStringLiteral("tray")));
    QCOMPARE(created.size(), 1);
}

void TestQtDesktopShell::closeHandlerMayRefuse()
{
    QSignalSpy destroyed(m_shell.get(), &DesktopShell::windowDestroyed);
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), WindowOptions());
    int asked = 0;
    bool allow = false;
    m_shell->setCloseHandler(QStringLiteral("main"), [&] {
        ++asked;
        return allow;
    });

    m_shell->closeWindow(QStringLiteral("main"));
    // Run before the checks although the close was refused: a deletion scheduled by mistake would
    // show up now instead of passing unnoticed.
    deleteClosedWindows();
    QCOMPARE(asked, 1);
    QVERIFY(m_shell->hasWindow(QStringLiteral("main")));
    QVERIFY(windowOf(QStringLiteral("main"))->isVisible());
    QCOMPARE(destroyed.size(), 0);

    allow = true;
    m_shell->closeWindow(QStringLiteral("main"));
    deleteClosedWindows();
    // One question per closeWindow() call, two in all. The deletion itself must not ask again.
    QCOMPARE(asked, 2);
    QCOMPARE(destroyed.size(), 1);
    QVERIFY(!windowOf(QStringLiteral("main")));
}

void TestQtDesktopShell::windowManagerClose_data()
{
    QTest::addColumn<bool>("closable");
    QTest::addColumn<bool>("handlerAllows");
    QTest::addColumn<bool>("handlerAsked");
    QTest::addColumn<bool>("closes");

    QTest::newRow("closable, allowed") << true << true << true << true;
    QTest::newRow("closable, refused by the handler") << true << false << true << false;
    // The handler would allow the close here, so what keeps the window open is the closable
    // option, and it does so before the handler is asked.
    QTest::newRow("not closable") << false << true << false << false;
}

void TestQtDesktopShell::windowManagerClose()
{
    QFETCH(bool, closable);
    QFETCH(bool, handlerAllows);
    QFETCH(bool, handlerAsked);
    QFETCH(bool, closes);
    WindowOptions options;
    options.closable = closable;
    m_shell->createWindow(QStringLiteral("w"), QStringLiteral("/"), options);
    bool asked = false;
    m_shell->setCloseHandler(QStringLiteral("w"), [&] {
        asked = true;
        return handlerAllows;
    });

    // What the platform delivers when the user clicks the close button or the window manager asks.
    QCloseEvent request;
    // sendEvent() delivers the event before it returns, so the handler has answered by now; just
    // the deletion of an accepted close is still outstanding.
    QCoreApplication::sendEvent(windowOf(QStringLiteral("w")), &request);
    deleteClosedWindows();

    QCOMPARE(asked, handlerAsked);
    QCOMPARE(m_shell->hasWindow(QStringLiteral("w")), !closes);
    QCOMPARE(windowOf(QStringLiteral("w")) == nullptr, closes);
    if (!closable) {
        // The program itself may still close it.
        m_shell->closeWindow(QStringLiteral("w"));
        deleteClosedWindows();
        QVERIFY(!m_shell->hasWindow(QStringLiteral("w")));
    }
}

// A window without closable must not be put away by minimising it either. It returns to the state
// its options gave it, full screen or normal, while a closable window may stay minimised.
void TestQtDesktopShell::forcedMinimise_data()
{
    QTest::addColumn<bool>("closable");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<Qt::WindowStates>("after");
    QTest::newRow("break window: back to full screen") << false << true << Qt::WindowStates(Qt::WindowFullScreen);
    QTest::newRow("not closable, not full screen: back") << false << false << Qt::WindowStates(Qt::WindowNoState);
    QTest::newRow("closable: stays minimised") << true << false << Qt::WindowStates(Qt::WindowMinimized);
}

void TestQtDesktopShell::forcedMinimise()
{
    QFETCH(bool, closable);
    QFETCH(bool, fullscreen);
    QFETCH(Qt::WindowStates, after);
    WindowOptions options;
    options.closable = closable;
    options.fullscreen = fullscreen;
    m_shell->createWindow(QStringLiteral("w"), QStringLiteral("/"), options);
    QWindow* window = windowOf(QStringLiteral("w"));

    // What a window manager's shortcut ends in, whatever the window asked for.
    window->setWindowStates(Qt::WindowMinimized);
    // The shell may answer the state change from the event loop, so the state is polled. A
    // minimised QWindow still counts as visible, which is why the next check holds for all three
    // rows.
    QTRY_COMPARE(window->windowStates(), after);
    QVERIFY(window->isVisible());
}

void TestQtDesktopShell::labelStaysTakenUntilDestroyed()
{
    m_shell->createWindow(QStringLiteral("break_window_0"), QStringLiteral("/?window=break&n=1"), WindowOptions());
    // Closing merely schedules the deletion, and until that has happened the label belongs to the
    // old window.
    m_shell->closeWindow(QStringLiteral("break_window_0"));

    QTest::ignoreMessage(QtWarningMsg, "A window labelled break_window_0 already exists");
    m_shell->createWindow(QStringLiteral("break_window_0"), QStringLiteral("/?window=break&n=2"), WindowOptions());
    // The refused call did not reach the factory; the one address is that of the first window.
    QCOMPARE(m_addresses.size(), 1);

    // Deleting the old window frees the label, so the same request that was turned down above now
    // succeeds and builds a second window.
    deleteClosedWindows();
    m_shell->createWindow(QStringLiteral("break_window_0"), QStringLiteral("/?window=break&n=2"), WindowOptions());
    QCOMPARE(m_addresses.size(), 2);
    QVERIFY(m_shell->hasWindow(QStringLiteral("break_window_0")));
}

void TestQtDesktopShell::factoryWithoutWindow()
{
    // Needs a shell of its own, because the one from init() has a factory that always delivers a
    // window.
    QtDesktopShell shell([](const QString&, const QString&) { return nullptr; }, m_clock);
    QSignalSpy created(&shell, &DesktopShell::windowCreated);
    QSignalSpy destroyed(&shell, &DesktopShell::windowDestroyed);
    QSignalSpy failed(&shell, &DesktopShell::windowFailed);

    QTest::ignoreMessage(QtWarningMsg, "The window main could not be created");
    shell.createWindow(QStringLiteral("main"), QStringLiteral("/"), WindowOptions());

    QVERIFY(!shell.hasWindow(QStringLiteral("main")));
    // Like the other notices, from the event loop.
    QCOMPARE(failed.size(), 0);
    // All queued notices are delivered here, so the checks below also prove that a failed window
    // is neither announced as created nor as destroyed.
    QCoreApplication::processEvents();
    QCOMPARE(created.size(), 0);
    QCOMPARE(destroyed.size(), 0);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("main"));
}

// The calls that cannot do without a real window. Each must build it, but just showing may make it
// visible: focusing or moving a hidden window leaves it hidden.
void TestQtDesktopShell::hiddenWindowMadeWhenFirstNeeded_data()
{
    QTest::addColumn<QString>("need");
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << "show" << true;
    QTest::newRow("focused") << "focus" << false;
    QTest::newRow("moved") << "move" << false;
}

void TestQtDesktopShell::hiddenWindowMadeWhenFirstNeeded()
{
    QFETCH(QString, need);
    QFETCH(bool, shown);
    QSignalSpy created(m_shell.get(), &DesktopShell::windowCreated);
    WindowOptions options;
    options.visible = false;
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), options);

    // Known and announced, but nothing is built while nobody needs it.
    QTRY_COMPARE(created.size(), 1);
    QVERIFY(m_shell->hasWindow(QStringLiteral("main")));
    // Hiding a window that does not exist yet has nothing to do and must not build it; the empty
    // address list below checks that.
    m_shell->hideWindow(QStringLiteral("main"));
    QVERIFY(!m_shell->isWindowVisible(QStringLiteral("main")));
    // It will open on the primary monitor, which comes first.
    QCOMPARE(m_shell->currentMonitor(QStringLiteral("main"))->name, m_shell->monitors().constFirst().name);
    QVERIFY(m_addresses.isEmpty());

    if (need == QLatin1String("show"))
        m_shell->showWindow(QStringLiteral("main"));
    else if (need == QLatin1String("focus"))
        m_shell->focusWindow(QStringLiteral("main"));
    else
        m_shell->moveWindow(QStringLiteral("main"), QPoint(100, 100));

    // The address given to createWindow() was kept until now and is used for the late build.
    QCOMPARE(m_addresses, QStringList{QStringLiteral("/")});
    QVERIFY(windowOf(QStringLiteral("main")));
    QCOMPARE(m_shell->isWindowVisible(QStringLiteral("main")), shown);
    m_shell->showWindow(QStringLiteral("main"));
    // Still one address: showing the window again takes the one already built.
    QCOMPARE(m_addresses.size(), 1);
    QCoreApplication::processEvents();
    // windowCreated came when the label was registered, so the late build must not announce the
    // window a second time.
    QCOMPARE(created.size(), 1);
}

void TestQtDesktopShell::hiddenWindowClosedBeforeMade()
{
    QSignalSpy destroyed(m_shell.get(), &DesktopShell::windowDestroyed);
    WindowOptions options;
    options.visible = false;
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), options);
    bool allow = false;
    // The handler belongs to the label, not to the QWindow, so it can be set and asked before
    // there is a window.
    m_shell->setCloseHandler(QStringLiteral("main"), [&] { return allow; });

    m_shell->closeWindow(QStringLiteral("main"));
    // Gives a wrongly queued notice the chance to arrive before the checks that there is none.
    QCoreApplication::processEvents();
    QVERIFY(m_shell->hasWindow(QStringLiteral("main")));
    QCOMPARE(destroyed.size(), 0);

    allow = true;
    m_shell->closeWindow(QStringLiteral("main"));
    // Like a deleted window, its notice comes from the event loop and the label stays taken until then.
    QVERIFY(m_shell->hasWindow(QStringLiteral("main")));
    QCOMPARE(destroyed.size(), 0);
    QTRY_COMPARE(destroyed.size(), 1);
    QVERIFY(!m_shell->hasWindow(QStringLiteral("main")));
    // The window came and went, notices included, without the factory being called.
    QVERIFY(m_addresses.isEmpty());
}

void TestQtDesktopShell::hiddenWindowReleased_data()
{
    QTest::addColumn<std::optional<int>>("releaseAfterMs");
    QTest::addColumn<bool>("shownAgainInTime");
    QTest::addColumn<bool>("holdsUnsavedInput");
    QTest::addColumn<bool>("released");
    // A limit of 0 ms is due as soon as the event loop runs, which keeps the test short. It
    // differs from no value at all, as in the last row, which means the window is never released.
    QTest::newRow("hidden long enough") << std::optional(0) << false << false << true;
    QTest::newRow("shown again in time") << std::optional(0) << true << false << false;
    QTest::newRow("holding unsaved input") << std::optional(0) << false << true << false;
    QTest::newRow("kept without the option") << std::optional<int>() << false << false << false;
}

void TestQtDesktopShell::hiddenWindowReleased()
{
    QFETCH(std::optional<int>, releaseAfterMs);
    QFETCH(bool, shownAgainInTime);
    QFETCH(bool, holdsUnsavedInput);
    QFETCH(bool, released);
    QSignalSpy destroyed(m_shell.get(), &DesktopShell::windowDestroyed);
    QSignalSpy focusLost(m_shell.get(), &DesktopShell::windowFocusLost);
    WindowOptions options;
    options.releaseWhenHiddenForMs = releaseAfterMs;
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/?page=main"), options);
    const QPointer<QWindow> first = windowOf(QStringLiteral("main"));
    // A place and size unlike the defaults, so that the check on the rebuilt window can tell a
    // restored geometry from a default one.
    first->setGeometry(QRect(200, 150, 640, 480));
    // A dynamic property on the window itself: when it is true, the shell must keep the window
    // however long it is hidden, since rebuilding the page would lose what was typed.
    first->setProperty("holdsUnsavedInput", holdsUnsavedInput);
    // Refuses from the start, and the window is released all the same: a release is not a close
    // and does not depend on the handler.
    bool refuseClose = true;
    m_shell->setCloseHandler(QStringLiteral("main"), [&] { return !refuseClose; });

    m_shell->hideWindow(QStringLiteral("main"));
    // Shown again before the event loop has run, so the release that hiding started has not come
    // due and must be dropped.
    if (shownAgainInTime)
        m_shell->showWindow(QStringLiteral("main"));
    // Runs the event loop long enough for the 0 ms limit, and carries out deferred deletions as
    // well.
    QTest::qWait(20);
    QCOMPARE(first.isNull(), released);
    // Released or not, the window is still there to everyone: no notice, its label, its close handler.
    QCOMPARE(destroyed.size(), 0);
    QVERIFY(m_shell->hasWindow(QStringLiteral("main")));
    QCOMPARE(m_shell->isWindowVisible(QStringLiteral("main")), shownAgainInTime);
    if (!released)
        return;
    // Releasing a window must not look like the user turning to another one, so there is no focus
    // notice.
    QCOMPARE(focusLost.size(), 0);

    m_shell->showWindow(QStringLiteral("main"));
    // The factory was called a second time with the same address, so the page is loaded anew from
    // the one given at creation.
    QCOMPARE(m_addresses, QStringList(2, QStringLiteral("/?page=main")));
    QWindow* again = windowOf(QStringLiteral("main"));
    QVERIFY(again && again != first);
    QVERIFY(m_shell->isWindowVisible(QStringLiteral("main")));
    QCOMPARE(again->geometry(), QRect(200, 150, 640, 480));
    // The handler set before the release still guards the rebuilt window: it refuses now and lets
    // the window go after refuseClose is cleared.
    m_shell->closeWindow(QStringLiteral("main"));
    QVERIFY(again->isVisible());
    refuseClose = false;
    m_shell->closeWindow(QStringLiteral("main"));
    deleteClosedWindows();
    QTRY_COMPARE(destroyed.size(), 1);
    QVERIFY(!m_shell->hasWindow(QStringLiteral("main")));
}

void TestQtDesktopShell::focusLost()
{
    QSignalSpy lost(m_shell.get(), &DesktopShell::windowFocusLost);
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), WindowOptions());
    m_shell->createWindow(QStringLiteral("tray"), QStringLiteral("/?window=tray"), WindowOptions());

    m_shell->focusWindow(QStringLiteral("tray"));
    QTRY_VERIFY(windowOf(QStringLiteral("tray"))->isActive());
    // Creating and focusing two windows may already have moved the focus about; those notices are
    // dropped so that the count below covers one change.
    lost.clear();

    m_shell->focusWindow(QStringLiteral("main"));
    // The notice names the window that lost the focus, not the one that gained it.
    QTRY_COMPARE(lost.size(), 1);
    QCOMPARE(lost.constFirst().constFirst().toString(), QStringLiteral("tray"));
}

void TestQtDesktopShell::monitorsInPhysicalPixels()
{
    // The scale factor is undone here: Qt gives RIGHT as 1280 x 720, which times 2 is 2560 x 1440,
    // while the corner at 1920 is not scaled. The order matters too, with the primary monitor
    // first.
    const QList<MonitorInfo> expected{{QStringLiteral("LEFT"), QPoint(0, 0), QSize(1920, 1080)},
                                      {QStringLiteral("RIGHT"), QPoint(1920, 0), QSize(2560, 1440)}};
    QCOMPARE(m_shell->monitors(), expected);
}

// Each row lists the activation reasons Qt would report for some clicks and how many calls of the
// handler they must lead to.
void TestQtDesktopShell::trayIconClicksOfEveryButton_data()
{
    using Reports = QList<QSystemTrayIcon::ActivationReason>;
    QTest::addColumn<Reports>("reports");
    QTest::addColumn<int>("clicks");

    QTest::newRow("left click") << Reports{QSystemTrayIcon::Trigger} << 1;
    QTest::newRow("right click") << Reports{QSystemTrayIcon::Context} << 1;
    QTest::newRow("middle click") << Reports{QSystemTrayIcon::MiddleClick} << 1;
    // XEmbed (Qt 6) and Windows report a double click's second click as the DoubleClick alone.
    QTest::newRow("double click") << Reports{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick} << 2;
    QTest::newRow("triple click") << Reports{QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick,
                                             QSystemTrayIcon::Trigger}
                                  << 3;
    // A StatusNotifierItem host's Activate, ContextMenu and SecondaryActivate, once per click.
    QTest::newRow("host activates twice") << Reports{QSystemTrayIcon::Trigger, QSystemTrayIcon::Trigger} << 2;
    QTest::newRow("every button") << Reports{QSystemTrayIcon::Trigger, QSystemTrayIcon::Context,
                                             QSystemTrayIcon::MiddleClick}
                                  << 3;
    // A report without a known button is not counted as a click.
    QTest::newRow("unknown") << Reports{QSystemTrayIcon::Unknown} << 0;
}

void TestQtDesktopShell::trayIconClicksOfEveryButton()
{
    QFETCH(QList<QSystemTrayIcon::ActivationReason>, reports);
    QFETCH(int, clicks);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QList<QPoint> handled;
    m_shell->createTrayIcon(QStringLiteral("main"), QStringLiteral("Restova"), image,
                            [&handled](QPoint position) { handled << position; });
    QVERIFY(m_shell->hasTrayIcon(QStringLiteral("main")));
    // The icon is reached as a child object of the shell, since the shell offers no access to it;
    // this works as long as the shell stays its parent.
    const QList<QSystemTrayIcon*> icons = m_shell->findChildren<QSystemTrayIcon*>();
    QCOMPARE(icons.size(), 1);
    QCOMPARE(icons.constFirst()->toolTip(), QStringLiteral("Restova"));

    // QCursor works in logical pixels. The point is on RIGHT, so the handler must get 1920 + 100 *
    // 2 = 2120 and 50 * 2 = 100.
    QCursor::setPos(1920 + 100, 50);
    // Emitting the signal by hand replaces a real tray, which the offscreen platform lacks. The
    // handler is expected to have run when the emit returns, as no event loop runs before the
    // comparison.
    for (const auto reason : reports)
        emit icons.constFirst()->activated(reason);

    // One call per click, at the click point in physical pixels.
    QCOMPARE(handled, QList<QPoint>(clicks, QPoint(1920 + 200, 100)));

    m_shell->removeTrayIcon(QStringLiteral("main"));
    QVERIFY(!m_shell->hasTrayIcon(QStringLiteral("main")));
}

void TestQtDesktopShell::applicationIcon()
{
    // The size is in image pixels and must not be doubled by the scale factor.
    const QImage icon = m_shell->applicationIcon();
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.hasAlphaChannel());
}

int main(int argc, char* argv[])
{
    // Both variables must be set before the QApplication is constructed, which reads them when it
    // loads the platform plugin and sets up the screens. TWO_SCREENS_CONFIG has to be a string
    // literal, as it is joined to the text before it at compile time.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TWO_SCREENS_CONFIG);
    qputenv("QT_SCALE_FACTOR", "2");
    // A QApplication rather than a QGuiApplication, because QSystemTrayIcon belongs to Qt Widgets.
    QApplication app(argc, argv);
    TestQtDesktopShell test;
    // Returns the number of failed tests, so the exit code is 0 when all have passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtdesktopshell.moc"
