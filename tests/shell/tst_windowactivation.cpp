// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "PrivateSessionBus.h"
#include "ScopedVariable.h"
#include "XvfbDisplay.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace {
// The window's startup id as the window manager reads it, through a connection of the test's own; nothing when
// the window has none, or has one of another type than UTF8_STRING.
std::optional<QByteArray> startupIdOf(const QWindow& window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long length = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<QByteArray> id;
    if (XGetWindowProperty(display, window.winId(), XInternAtom(display, "_NET_STARTUP_ID", False), 0, 1024, False,
                           AnyPropertyType, &type, &format, &length, &remaining, &data) == Success &&
        type == XInternAtom(display, "UTF8_STRING", False) && format == 8)
        id = QByteArray(reinterpret_cast<const char*>(data), qsizetype(length));
    if (data)
        XFree(data);
    XCloseDisplay(display);
    return id;
}

// Plays the window manager's part on the root window: says which window it holds active, and hears what windows
// send it: requests for attention, and the startup notification's messages.
class WindowManagerStandIn
{
public:
    WindowManagerStandIn() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask | PropertyChangeMask);
        // Listening before the test goes on.
        XSync(m_display, False);
    }
    ~WindowManagerStandIn()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    bool isOpen() const { return m_display; }

    void setActiveWindow(WId window)
    {
        const unsigned long id = window;
        XChangeProperty(m_display, DefaultRootWindow(m_display), XInternAtom(m_display, "_NET_ACTIVE_WINDOW", False),
                        XA_WINDOW, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&id), 1);
        XSync(m_display, False);
    }

    // The windows that asked for attention so far, in order.
    QList<WId> attentionRequests()
    {
        receive();
        return m_attentionRequests;
    }
    // The whole startup notification messages so far, in order.
    QList<QByteArray> startupMessages()
    {
        receive();
        return m_startupMessages;
    }

private:
    void receive()
    {
        const Atom state = XInternAtom(m_display, "_NET_WM_STATE", False);
        const Atom demandsAttention = XInternAtom(m_display, "_NET_WM_STATE_DEMANDS_ATTENTION", False);
        const Atom startupBegins = XInternAtom(m_display, "_NET_STARTUP_INFO_BEGIN", False);
        const Atom startupGoesOn = XInternAtom(m_display, "_NET_STARTUP_INFO", False);
        XSync(m_display, False);
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != ClientMessage)
                continue;
            const XClientMessageEvent& message = event.xclient;
            if (message.message_type == state && message.data.l[0] == 1 && Atom(message.data.l[1]) == demandsAttention)
                m_attentionRequests << WId(message.window);
            if (message.message_type == startupBegins)
                m_startupText.clear();
            if (message.message_type == startupBegins || message.message_type == startupGoesOn) {
                m_startupText.append(message.data.b, sizeof(message.data.b));
                if (const qsizetype end = m_startupText.indexOf('\0'); end >= 0)
                    m_startupMessages << m_startupText.left(end);
            }
        }
    }

    Display* m_display;
    QList<WId> m_attentionRequests;
    QByteArray m_startupText;
    QList<QByteArray> m_startupMessages;
};
} // namespace

// Windows brought forward on an X server of the test's own, through Qt's xcb platform: a launcher's activation
// token becomes the window's startup id, which window managers act on, and a window the window manager leaves
// inactive asks it for attention.
class TestWindowActivation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tokenBecomesTheStartupId_data();
    void tokenBecomesTheStartupId();
    void laterTokenReplacesTheFirst();
    void windowLeftInactiveAsksForAttention();

private:
    QWindow* mainWindow() const { return m_made.value(QStringLiteral("main")); }
    QWindow* windowOf(const QString& label) const { return m_made.value(label); }

    FakeClock m_clock;
    std::unique_ptr<QtDesktopShell> m_shell;
    QHash<QString, QPointer<QWindow>> m_made;
};

void TestWindowActivation::init()
{
    m_made.clear();
    m_shell = std::make_unique<QtDesktopShell>(
        [this](const QString& label, const QString&) {
            auto* window = new QWindow;
            m_made.insert(label, window);
            return window;
        },
        m_clock);
}

void TestWindowActivation::cleanup()
{
    m_shell.reset();
}

void TestWindowActivation::tokenBecomesTheStartupId_data()
{
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<std::optional<QByteArray>>("startupId");
    QTest::addColumn<QList<QByteArray>>("startupMessages");

    const QByteArray token("restova-launch_1234_TIME5678");
    const QList<QByteArray> ended{R"(remove: ID="restova-launch_1234_TIME5678")"};
    QTest::newRow("created hidden, never shown") << false << token << std::optional(token) << ended;
    QTest::newRow("shown and hidden again") << true << token << std::optional(token) << ended;
    QTest::newRow("quotes and backslashes") << false << QByteArray(R"(a"b\c)") << std::optional(QByteArray(R"(a"b\c)"))
                                            << QList<QByteArray>{R"(remove: ID="a\"b\\c")"};
    QTest::newRow("no token") << false << QByteArray() << std::optional<QByteArray>() << QList<QByteArray>();
}

void TestWindowActivation::tokenBecomesTheStartupId()
{
    QFETCH(bool, shownBefore);
    QFETCH(QByteArray, token);
    QFETCH(std::optional<QByteArray>, startupId);
    QFETCH(QList<QByteArray>, startupMessages);
    WindowManagerStandIn windowManager;
    QVERIFY(windowManager.isOpen());
    WindowOptions options;
    options.title = QStringLiteral("Restova");
    options.visible = false;
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), options);
    if (shownBefore) {
        m_shell->showWindow(QStringLiteral("main"));
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        m_shell->hideWindow(QStringLiteral("main"));
        QTRY_VERIFY(!mainWindow()->isExposed());
    }

    m_shell->showWindow(QStringLiteral("main"), token);

    QVERIFY(m_shell->isWindowVisible(QStringLiteral("main")));
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
    QTRY_COMPARE(startupIdOf(*mainWindow()), startupId);
    // The launch is over once the window has its id.
    QTRY_COMPARE(windowManager.startupMessages(), startupMessages);
}

void TestWindowActivation::laterTokenReplacesTheFirst()
{
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), WindowOptions());
    m_shell->showWindow(QStringLiteral("main"), "launch-1");
    QTRY_COMPARE(startupIdOf(*mainWindow()), std::optional(QByteArray("launch-1")));

    m_shell->showWindow(QStringLiteral("main"), "launch-2");
    QTRY_COMPARE(startupIdOf(*mainWindow()), std::optional(QByteArray("launch-2")));
}

void TestWindowActivation::windowLeftInactiveAsksForAttention()
{
    WindowManagerStandIn windowManager;
    QVERIFY(windowManager.isOpen());
    const QStringList labels{QStringLiteral("activated"), QStringLiteral("tray"), QStringLiteral("refused")};
    for (const QString& label : labels) {
        WindowOptions options;
        options.title = label;
        options.skipTaskbar = label == QLatin1String("tray");
        m_shell->createWindow(label, QStringLiteral("/"), options);
        QVERIFY(QTest::qWaitForWindowExposed(windowOf(label)));
    }
    windowManager.setActiveWindow(windowOf(QStringLiteral("activated"))->winId());

    // In this order, so that the requests of the first two would have come before the last one's.
    for (const QString& label : labels)
        m_shell->focusWindow(label);

    QTRY_VERIFY(!windowManager.attentionRequests().isEmpty());
    // Only the window that the window manager left inactive and that has a place in the task bar.
    QCOMPARE(windowManager.attentionRequests(), QList<WId>{windowOf(QStringLiteral("refused"))->winId()});
}

int main(int argc, char* argv[])
{
    PrivateSessionBus bus;
    XvfbDisplay display;
    if (!display.isRunning())
        return 1;
    // The platform under test; and no launch of the test's own for Qt to announce on its first window.
    const ScopedVariable platform("QT_QPA_PLATFORM", "xcb");
    const ScopedVariable launch("DESKTOP_STARTUP_ID", std::nullopt);
    QApplication app(argc, argv);
    TestWindowActivation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowactivation.moc"
