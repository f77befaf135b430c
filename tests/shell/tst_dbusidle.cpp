// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"
#include "ScopedVariable.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusContext>
#include <QDBusError>
#include <QTest>

namespace {

// The idle time services of Wayland desktops, answering a set time or failing.

class FakeMutterIdleMonitor : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.IdleMonitor")

public:
    explicit FakeMutterIdleMonitor(std::optional<quint64> idleMs) : m_idleMs(idleMs) {}

public slots:
    quint64 GetIdletime()
    {
        if (!m_idleMs)
            sendErrorReply(QDBusError::Failed, QStringLiteral("no idle time"));
        return m_idleMs.value_or(0);
    }

private:
    const std::optional<quint64> m_idleMs;
};

class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(std::optional<uint> idleMs) : m_idleMs(idleMs) {}

public slots:
    uint GetSessionIdleTime()
    {
        if (!m_idleMs)
            sendErrorReply(QDBusError::NotSupported, QStringLiteral("not implemented"));
        return m_idleMs.value_or(0);
    }

private:
    const std::optional<uint> m_idleMs;
};

} // namespace

// The idle time on Wayland desktops, which tell it over the session bus.
class TestDBusIdle : public QObject
{
    Q_OBJECT

public:
    enum class Answer { Absent, Fails, Answers };
    Q_ENUM(Answer)

private slots:
    void init();
    void cleanup();
    void firstServiceThatAnswers_data();
    void firstServiceThatAnswers();
    void chosenServiceFailingAnswersZero();
    void noDesktopCannotAnswer();

private:
    static std::unique_ptr<BusService> serveMutter(Answer answer, quint64 idleMs);
    static std::unique_ptr<BusService> serveScreenSaver(Answer answer, uint idleMs);
    static QtDesktopShell* makeShell();

    std::optional<ScopedVariable> m_sessionType;
    std::optional<ScopedVariable> m_display;
};

void TestDBusIdle::init()
{
    m_sessionType.emplace("XDG_SESSION_TYPE", "wayland");
    m_display.emplace("DISPLAY", std::nullopt);
}

void TestDBusIdle::cleanup()
{
    m_display.reset();
    m_sessionType.reset();
}

std::unique_ptr<BusService> TestDBusIdle::serveMutter(Answer answer, quint64 idleMs)
{
    if (answer == Answer::Absent)
        return nullptr;
    return std::make_unique<BusService>(
        QStringLiteral("org.gnome.Mutter.IdleMonitor"), QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core"),
        std::make_unique<FakeMutterIdleMonitor>(answer == Answer::Answers ? std::optional(idleMs) : std::nullopt));
}

std::unique_ptr<BusService> TestDBusIdle::serveScreenSaver(Answer answer, uint idleMs)
{
    if (answer == Answer::Absent)
        return nullptr;
    return std::make_unique<BusService>(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        std::make_unique<FakeScreenSaver>(answer == Answer::Answers ? std::optional(idleMs) : std::nullopt));
}

QtDesktopShell* TestDBusIdle::makeShell()
{
    return new QtDesktopShell([](const QString&, const QString&) { return nullptr; });
}

void TestDBusIdle::firstServiceThatAnswers_data()
{
    QTest::addColumn<Answer>("mutter");
    QTest::addColumn<Answer>("screenSaver");
    QTest::addColumn<std::optional<quint32>>("expected");

    QTest::newRow("Mutter before the screen saver") << Answer::Answers << Answer::Answers << std::optional(1111u);
    QTest::newRow("Mutter alone") << Answer::Answers << Answer::Absent << std::optional(1111u);
    QTest::newRow("screen saver without Mutter") << Answer::Absent << Answer::Answers << std::optional(2222u);
    QTest::newRow("screen saver when Mutter fails") << Answer::Fails << Answer::Answers << std::optional(2222u);
    QTest::newRow("both fail") << Answer::Fails << Answer::Fails << std::optional<quint32>();
    QTest::newRow("neither there") << Answer::Absent << Answer::Absent << std::optional<quint32>();
}

void TestDBusIdle::firstServiceThatAnswers()
{
    QFETCH(Answer, mutter);
    QFETCH(Answer, screenSaver);
    QFETCH(std::optional<quint32>, expected);
    const auto mutterService = serveMutter(mutter, 1111);
    const auto screenSaverService = serveScreenSaver(screenSaver, 2222);
    for (const auto* service : {mutterService.get(), screenSaverService.get()})
        QVERIFY(!service || service->isServing());
    const std::unique_ptr<QtDesktopShell> shell(makeShell());

    QCOMPARE(shell->systemIdleTimeMs(), expected);
}

void TestDBusIdle::chosenServiceFailingAnswersZero()
{
    auto mutter = serveMutter(Answer::Answers, 4321);
    const std::unique_ptr<QtDesktopShell> shell(makeShell());
    QCOMPARE(shell->systemIdleTimeMs(), std::optional(4321u));

    mutter.reset();
    const LogCapture log;
    QCOMPARE(shell->systemIdleTimeMs(), std::optional(0u));
    QVERIFY(log.contains(QRegularExpression(QStringLiteral("org.gnome.Mutter.IdleMonitor did not report"))));

    // The screen saver appearing later does not replace the chosen service.
    const auto screenSaver = serveScreenSaver(Answer::Answers, 2222);
    QCOMPARE(shell->systemIdleTimeMs(), std::optional(0u));
}

void TestDBusIdle::noDesktopCannotAnswer()
{
    // Not a Wayland session either: there is simply nothing to ask.
    const ScopedVariable noSessionType("XDG_SESSION_TYPE", std::nullopt);
    const ScopedVariable noWayland("WAYLAND_DISPLAY", std::nullopt);
    const std::unique_ptr<QtDesktopShell> shell(makeShell());

    QCOMPARE(shell->systemIdleTimeMs(), std::nullopt);
    QCOMPARE(shell->systemIdleTimeMs(), std::nullopt);
}

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestDBusIdle)
#include "tst_dbusidle.moc"
