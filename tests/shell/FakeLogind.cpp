// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeLogind.h"

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <atomic>

// Imitates logind with a tree of QObjects that BusService exports on a thread of its own: the
// manager at the top, sessions as its children. Method calls and property reads arrive on that
// thread, while the test reads the recorded counts and process id from its own, hence the atomics.
// Signals are not emitted by the objects but built as messages, and all go through send(), which
// queues them behind the work of the fake's thread.
const QString FakeLogind::serviceName = QStringLiteral("org.freedesktop.login1");
const QString FakeLogind::managerPath = QStringLiteral("/org/freedesktop/login1");
const QString FakeLogind::managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString FakeLogind::sessionPath = QStringLiteral("/org/freedesktop/login1/session/_31");
const QString FakeLogind::sessionInterface = QStringLiteral("org.freedesktop.login1.Session");

namespace {
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Session "1" with its lock hint; counts the hint's reads.
class FakeSession : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(bool LockedHint READ lockedHint)

public:
    FakeSession(const QString& pathElement, bool locked, QObject* parent) : QObject(parent), m_locked(locked)
    {
        // With ExportChildObjects, QtDBus finds a child by its object name, so this name becomes
        // the last element of the session's path.
        setObjectName(pathElement);
    }

    QString id() const { return QStringLiteral("1"); }
    bool lockedHint() const
    {
        ++m_hintReads;
        return m_locked;
    }
    int hintReads() const { return m_hintReads; }

private:
    const bool m_locked;
    // Mutable because a const property getter counts its own calls.
    mutable std::atomic<int> m_hintReads = 0;
};
} // namespace

// The manager with the session below it, under its real path and under "auto".
class FakeLoginManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    // The names along the tree spell the path: "session" and then "_31" below the manager's path
    // give sessionPath. The second session differs only in being called "auto". Its Id is also
    // "1", which GetSession turns into the path of "_31". Only m_session is looked at by
    // session(), so hint reads made under "auto" are not counted there.
    FakeLoginManager(bool inSession, bool locked) : m_inSession(inSession)
    {
        auto* sessions = new QObject(this);
        sessions->setObjectName(QStringLiteral("session"));
        m_session = new FakeSession(QStringLiteral("_31"), locked, sessions);
        new FakeSession(QStringLiteral("auto"), locked, sessions);
    }

    const FakeSession* session() const { return m_session; }
    uint askedPid() const { return m_askedPid; }

public slots:
    QDBusObjectPath GetSessionByPID(uint pid)
    {
        // Recorded before the refusal, so askedPid() also tells of a process that was answered
        // with an error.
        m_askedPid = pid;
        // Once sendErrorReply has been called, QtDBus ignores the slot's return value, so the path
        // returned below reaches the caller only when no error was sent.
        if (!m_inSession)
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSessionForPID"),
                           QStringLiteral("PID %1 does not belong to any known session").arg(pid));
        return QDBusObjectPath(FakeLogind::sessionPath);
    }

    QDBusObjectPath GetSession(const QString& id)
    {
        if (id != m_session->id())
            sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), QStringLiteral("No such session"));
        return QDBusObjectPath(FakeLogind::sessionPath);
    }

private:
    const bool m_inSession;
    FakeSession* m_session;
    std::atomic<uint> m_askedPid = 0;
};

FakeLogind::FakeLogind(bool inSession, bool locked, const QString& busAddress)
{
    auto object = std::make_unique<FakeLoginManager>(inSession, locked);
    // Kept as a plain pointer because ownership passes to the service in the next statement; it is
    // valid for as long as m_service lives.
    m_manager = object.get();
    m_service = std::make_unique<BusService>(serviceName, managerPath, std::move(object), busAddress,
                                             QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties |
                                                 QDBusConnection::ExportChildObjects);
}

FakeLogind::~FakeLogind() = default;

bool FakeLogind::isServing() const
{
    return m_service->isServing();
}

void FakeLogind::send(const QDBusMessage& signal) const
{
    // Queued on the fake's thread, so it leaves after the answers that thread has given already.
    QMetaObject::invokeMethod(
        m_manager, [connection = m_service->connection(), signal] { connection.send(signal); }, Qt::QueuedConnection);
}

void FakeLogind::sessionSignal(const QString& member) const
{
    send(QDBusMessage::createSignal(sessionPath, sessionInterface, member));
}

// Only announces a value: the LockedHint property keeps what the constructor was given. After
// hintChange(false) on a fake made locked, a fresh read still answers true. The empty list at the
// end holds the invalidated properties.
void FakeLogind::hintChange(bool locked) const
{
    QDBusMessage signal =
        QDBusMessage::createSignal(sessionPath, propertiesInterface, QStringLiteral("PropertiesChanged"));
    signal << sessionInterface << QVariantMap{{QStringLiteral("LockedHint"), locked}} << QStringList();
    send(signal);
}

void FakeLogind::prepareForSleep(bool start) const
{
    QDBusMessage signal = QDBusMessage::createSignal(managerPath, managerInterface, QStringLiteral("PrepareForSleep"));
    signal << start;
    send(signal);
}

bool FakeLogind::isFollowed() const
{
    return m_manager->session()->hintReads() > 0;
}

uint FakeLogind::askedPid() const
{
    return m_manager->askedPid();
}

#include "FakeLogind.moc"
