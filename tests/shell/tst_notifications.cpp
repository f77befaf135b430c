// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "FakeClock.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusContext>
#include <QDBusError>
#include <QMutex>
#include <QTest>

namespace {

struct ReceivedNotification
{
    QString appName;
    uint replacesId;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
};

// A notification daemon that takes every call down, and can play a hung one that never answers. Without
// capabilities it plays an old daemon that does not know the question.
class FakeNotificationDaemon : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationDaemon(bool hung, std::optional<QStringList> capabilities = std::nullopt)
        : m_hung(hung), m_capabilities(std::move(capabilities))
    {
    }

    QList<ReceivedNotification> received() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }
    int capabilityQuestions() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_capabilityQuestions;
    }

public slots:
    QStringList GetCapabilities()
    {
        const QMutexLocker lock(&m_mutex);
        ++m_capabilityQuestions;
        if (!m_capabilities)
            sendErrorReply(QDBusError::UnknownMethod, QStringLiteral("No such method"));
        return m_capabilities.value_or(QStringList());
    }

    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        const QMutexLocker lock(&m_mutex);
        m_received << ReceivedNotification{appName, replacesId, icon, summary, body, actions, hints, timeout};
        if (m_hung)
            setDelayedReply(true);
        return 7;
    }

private:
    const bool m_hung;
    const std::optional<QStringList> m_capabilities;
    mutable QMutex m_mutex;
    QList<ReceivedNotification> m_received;
    int m_capabilityQuestions = 0;
};

std::unique_ptr<BusService> serveDaemon(FakeNotificationDaemon*& daemon, bool hung,
                                        std::optional<QStringList> capabilities = std::nullopt)
{
    auto object = std::make_unique<FakeNotificationDaemon>(hung, std::move(capabilities));
    daemon = object.get();
    return std::make_unique<BusService>(QStringLiteral("org.freedesktop.Notifications"),
                                        QStringLiteral("/org/freedesktop/Notifications"), std::move(object));
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    void deliveredToTheDaemon();
    void withoutDaemonFailsAtOnce();
    void hungDaemonTimesOut();
    void failureWithoutHandlerIsLogged();
    void bodyEscapedWhereMarkupIsRead_data();
    void bodyEscapedWhereMarkupIsRead();
    void capabilitiesAskedOnce();

private:
    std::unique_ptr<QtDesktopShell> makeShell();

    FakeClock m_clock;
    QtDesktopShell m_shell{[](const QString&, const QString&) { return nullptr; }, m_clock};
};

std::unique_ptr<QtDesktopShell> TestNotifications::makeShell()
{
    return std::make_unique<QtDesktopShell>([](const QString&, const QString&) { return nullptr; }, m_clock);
}

void TestNotifications::deliveredToTheDaemon()
{
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false);
    QVERIFY(service->isServing());
    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Eye Rest in 2 minutes."));

    QTRY_COMPARE(daemon->received().size(), 1);
    const ReceivedNotification notification = daemon->received().constFirst();
    QCOMPARE(notification.appName, QStringLiteral("Restova"));
    QCOMPARE(notification.summary, QStringLiteral("Restova"));
    QCOMPARE(notification.body, QStringLiteral("Eye Rest in 2 minutes."));
    QCOMPARE(notification.replacesId, 0u);
    QVERIFY2(notification.icon.isEmpty(), "no icon");
    QVERIFY2(notification.actions.isEmpty(), "no actions");
    QCOMPARE(notification.timeout, -1);
}

void TestNotifications::withoutDaemonFailsAtOnce()
{
    std::optional<QString> failure;
    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Time for a break!"),
                             [&failure](const QString& error) { failure = error; });
    QVERIFY2(!failure, "the answer comes later, never from inside the call");

    // Far below the call's own timeout: the bus answers at once that nobody owns the name.
    QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 2000);
    QVERIFY(failure->contains(QStringLiteral("org.freedesktop.Notifications")));
}

void TestNotifications::hungDaemonTimesOut()
{
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, true);
    QVERIFY(service->isServing());
    std::optional<QString> failure;

    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Time for a break!"),
                             [&failure](const QString& error) { failure = error; });

    QTRY_COMPARE(daemon->received().size(), 1);
    QVERIFY(!failure);
    // Well before D-Bus's own 25 s.
    QTRY_VERIFY_WITH_TIMEOUT(failure.has_value(), 10000);
}

void TestNotifications::failureWithoutHandlerIsLogged()
{
    const LogCapture log;
    m_shell.showNotification(QStringLiteral("Restova"), QStringLiteral("Time for a break!"));
    QTRY_VERIFY(log.contains(QRegularExpression(QStringLiteral("^Notification failed: .+"))));
}

void TestNotifications::bodyEscapedWhereMarkupIsRead_data()
{
    QTest::addColumn<std::optional<QStringList>>("capabilities");
    QTest::addColumn<QString>("expectedBody");

    const QString markup = QStringLiteral("Tea &amp; &lt;Cake&gt; in 2 minutes.");
    const QString plain = QStringLiteral("Tea & <Cake> in 2 minutes.");
    QTest::newRow("reads markup") << std::optional(QStringList{"body", "body-markup", "persistence"}) << markup;
    QTest::newRow("plain text only") << std::optional(QStringList{"body", "persistence"}) << plain;
    QTest::newRow("does not say") << std::optional<QStringList>() << plain;
}

void TestNotifications::bodyEscapedWhereMarkupIsRead()
{
    QFETCH(std::optional<QStringList>, capabilities);
    QFETCH(QString, expectedBody);
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false, capabilities);
    QVERIFY(service->isServing());
    // A shell of its own: what a daemon tells is kept for the shell's life.
    const auto shell = makeShell();

    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("Tea & <Cake> in 2 minutes."));

    QTRY_COMPARE(daemon->received().size(), 1);
    QCOMPARE(daemon->received().constFirst().body, expectedBody);
    QCOMPARE(daemon->received().constFirst().summary, QStringLiteral("Restova"));
}

void TestNotifications::capabilitiesAskedOnce()
{
    FakeNotificationDaemon* daemon = nullptr;
    const auto service = serveDaemon(daemon, false, QStringList{"body", "body-markup"});
    QVERIFY(service->isServing());
    const auto shell = makeShell();

    // Two before the answer, one after it.
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("A & B"));
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("C < D"));
    QTRY_COMPARE(daemon->received().size(), 2);
    shell->showNotification(QStringLiteral("Restova"), QStringLiteral("E > F"));
    QTRY_COMPARE(daemon->received().size(), 3);

    QStringList bodies;
    for (const ReceivedNotification& notification : daemon->received())
        bodies << notification.body;
    QCOMPARE(bodies, (QStringList{"A &amp; B", "C &lt; D", "E &gt; F"}));
    QCOMPARE(daemon->capabilityQuestions(), 1);
}

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestNotifications)
#include "tst_notifications.moc"
