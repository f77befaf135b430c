// SPDX-License-Identifier: GPL-3.0-or-later
#include "BusService.h"
#include "FakeClock.h"
#include "LogCapture.h"
#include "PrivateSessionBus.h"
#include "shell/QtDesktopShell.h"

#include <QApplication>
#include <QDBusContext>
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

// A notification daemon that takes every call down, and can play a hung one that never answers.
class FakeNotificationDaemon : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit FakeNotificationDaemon(bool hung) : m_hung(hung) {}

    QList<ReceivedNotification> received() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_received;
    }

public slots:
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
    mutable QMutex m_mutex;
    QList<ReceivedNotification> m_received;
};

std::unique_ptr<BusService> serveDaemon(FakeNotificationDaemon*& daemon, bool hung)
{
    auto object = std::make_unique<FakeNotificationDaemon>(hung);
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

private:
    FakeClock m_clock;
    QtDesktopShell m_shell{[](const QString&, const QString&) { return nullptr; }, m_clock};
};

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

RESTOVA_TEST_MAIN_WITH_PRIVATE_BUS(TestNotifications)
#include "tst_notifications.moc"
