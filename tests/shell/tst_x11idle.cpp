// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeClock.h"
#include "IdleAnswer.h"
#include "NoCompositor.h"
#include "PrivateSessionBus.h"
#include "ScopedVariable.h"
#include "XvfbDisplay.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QTest>

// The idle time on X11, from an X server of the test's own. The program itself runs offscreen, so it has to
// find the X display on its own.
class TestX11Idle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void growsUntilInputResetsIt();
    void waylandSessionDoesNotAskTheXDisplay();

private:
    static std::unique_ptr<QtDesktopShell> makeShell();

    std::unique_ptr<XvfbDisplay> m_display;
    std::optional<ScopedVariable> m_sessionType;
    std::optional<ScopedVariable> m_wayland;
};

void TestX11Idle::initTestCase()
{
    m_sessionType.emplace("XDG_SESSION_TYPE", "x11");
    m_wayland.emplace("WAYLAND_DISPLAY", std::nullopt);
    m_display = std::make_unique<XvfbDisplay>();
    QVERIFY(m_display->isRunning());
}

void TestX11Idle::cleanupTestCase()
{
    m_display.reset();
    m_wayland.reset();
    m_sessionType.reset();
}

std::unique_ptr<QtDesktopShell> TestX11Idle::makeShell()
{
    static const FakeClock clock;
    return std::make_unique<QtDesktopShell>([](const QString&, const QString&) { return nullptr; }, clock);
}

void TestX11Idle::growsUntilInputResetsIt()
{
    const auto shell = makeShell();
    QVERIFY(m_display->run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("10"),
                                                       QStringLiteral("10")}));
    const auto start = idleTimeOf(*shell);
    QVERIFY(start.has_value());

    // Nothing happens on the display: the count goes up.
    QTRY_VERIFY_WITH_TIMEOUT(idleTimeOf(*shell).value_or(0) >= *start + 1500, 5000);

    const quint32 beforeInput = idleTimeOf(*shell).value_or(0);
    QVERIFY(m_display->run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("200"),
                                                       QStringLiteral("150")}));
    QTRY_VERIFY(idleTimeOf(*shell).value_or(beforeInput) < 1000);
}

void TestX11Idle::waylandSessionDoesNotAskTheXDisplay()
{
    // XWayland sees only the input given to X programs, so its idle time would be wrong.
    const ScopedVariable wayland("XDG_SESSION_TYPE", "wayland");
    const NoCompositor noCompositor;
    QCOMPARE(idleTimeOf(*makeShell()), std::nullopt);
}

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestX11Idle)
#include "tst_x11idle.moc"
