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
} // namespace

// A window shown with a launcher's activation token on an X server of the test's own, through Qt's xcb platform:
// the token becomes the window's startup id, which window managers act on.
class TestWindowActivation : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tokenBecomesTheStartupId_data();
    void tokenBecomesTheStartupId();
    void laterTokenReplacesTheFirst();

private:
    QWindow* mainWindow() const { return m_made.value(QStringLiteral("main")); }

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

    const QByteArray token("restova-launch_1234_TIME5678");
    QTest::newRow("created hidden, never shown") << false << token << std::optional(token);
    QTest::newRow("shown and hidden again") << true << token << std::optional(token);
    QTest::newRow("no token") << false << QByteArray() << std::optional<QByteArray>();
}

void TestWindowActivation::tokenBecomesTheStartupId()
{
    QFETCH(bool, shownBefore);
    QFETCH(QByteArray, token);
    QFETCH(std::optional<QByteArray>, startupId);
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
}

void TestWindowActivation::laterTokenReplacesTheFirst()
{
    m_shell->createWindow(QStringLiteral("main"), QStringLiteral("/"), WindowOptions());
    m_shell->showWindow(QStringLiteral("main"), "launch-1");
    QTRY_COMPARE(startupIdOf(*mainWindow()), std::optional(QByteArray("launch-1")));

    m_shell->showWindow(QStringLiteral("main"), "launch-2");
    QTRY_COMPARE(startupIdOf(*mainWindow()), std::optional(QByteArray("launch-2")));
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
