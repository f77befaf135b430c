// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/LogindSessionWatcher.h"

#include "shell/ShellLog.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <array>

#include <unistd.h>

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString managerPath = QStringLiteral("/org/freedesktop/login1");
const QString managerInterface = QStringLiteral("org.freedesktop.login1.Manager");
// Names the interface in the question for a property and is compared with the one a change
// reports.
const QString sessionInterface = QStringLiteral("org.freedesktop.login1.Session");
// logind's name for the caller's session, or the user's graphical one when the caller is in none (as programs
// started by the user's service manager are). Signals still come from the session's real path.
const QString autoSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Used both to ask for the property and to find it among the changed ones.
const QString lockedHint = QStringLiteral("LockedHint");
// Nobody waits for these answers; a hung service only leaves the lock unknown a while longer.
constexpr int callTimeoutMs = 5000;

// Where one candidate is served. Two candidates may share an interface, and then they also share
// one state in m_activeScreenSavers.
struct ScreenSaver
{
    QString service;
    QString path;
    QString interface;
};

// KDE and others serve the freedesktop name (under both paths), GNOME its own.
const std::array screenSavers{
    ScreenSaver{QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                QStringLiteral("org.freedesktop.ScreenSaver")},
    ScreenSaver{QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/ScreenSaver"),
                QStringLiteral("org.freedesktop.ScreenSaver")},
    ScreenSaver{QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver"),
                QStringLiteral("org.gnome.ScreenSaver")},
};

// Sends the call and hands the typed reply to onReply from the event loop. A reply of another type
// than Answer counts as an error, just like a timeout or a missing service, so isError() is the
// one check a callback needs. The receiver owns the watcher: once it is destroyed the callback no
// longer runs, which is why callbacks may capture this.
template <typename Answer, typename OnReply>
void ask(QObject* receiver, const QDBusConnection& bus, const QDBusMessage& call, OnReply onReply)
{
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, callTimeoutMs), receiver);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, receiver,
                     [onReply = std::move(onReply)](QDBusPendingCallWatcher* finished) {
                         // The watcher is still emitting its signal and is read on the next line,
                         // so it is deleted only later.
                         finished->deleteLater();
                         onReply(QDBusPendingReply<Answer>(*finished));
                     });
}

// Get answers with a variant whatever the property's type, so callers ask for a QDBusVariant and
// unwrap the value from it.
QDBusMessage getProperty(const QString& path, const QString& name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(login1, path, propertiesInterface, QStringLiteral("Get"));
    call << sessionInterface << name;
    return call;
}

// Ends the search for the session. Sleep and the screen savers are watched independently of it and
// go on.
void logSessionUnseen(const QString& error)
{
    qCInfo(lcShell, "The session's lock cannot be seen from logind: %s", qUtf8Printable(error));
}

} // namespace

void LogindSessionWatcher::start()
{
    // A second run would send the questions again and count the screen savers' failures twice.
    if (std::exchange(m_started, true))
        return;
    // The two use different buses and do not depend on each other: if one bus is missing, the
    // other still tells its part.
    watchLogind();
    watchScreenSavers();
}

// Subscribes to sleep at once, as that comes from the manager, and then looks for the session's
// object path, which the lock signals need. The path comes from the process id or, failing that,
// by way of findSessionThroughAuto() and findSessionById(); both ways end in followSession().
void LogindSessionWatcher::watchLogind()
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCInfo(lcShell, "The session's lock and the machine's sleep cannot be seen: %s",
               qUtf8Printable(bus.lastError().message()));
        return;
    }
    // With the service's name, Qt lets through only what its owner sends.
    if (!bus.connect(login1, managerPath, managerInterface, QStringLiteral("PrepareForSleep"), this,
                     SLOT(takePrepareForSleep(bool))))
        qCInfo(lcShell, "The machine's sleep cannot be seen: %s", qUtf8Printable(bus.lastError().message()));

    QDBusMessage call =
        QDBusMessage::createMethodCall(login1, managerPath, managerInterface, QStringLiteral("GetSessionByPID"));
    // The method takes an unsigned 32-bit number. getpid() gives a signed one, which would go out
    // as another D-Bus type and not match.
    call << uint(getpid());
    ask<QDBusObjectPath>(this, bus, call, [this](const QDBusPendingReply<QDBusObjectPath>& reply) {
        if (reply.isError())
            // Not in a session of its own, as a program the user's service manager started: the user's one serves.
            findSessionThroughAuto();
        else
            followSession(reply.value().path());
    });
}

// The auto path answers calls but sends no signals, so it cannot be followed itself. It serves
// only to learn the session's id, which findSessionById() turns into the real path.
void LogindSessionWatcher::findSessionThroughAuto()
{
    ask<QDBusVariant>(this, QDBusConnection::systemBus(), getProperty(autoSessionPath, QStringLiteral("Id")),
                      [this](const QDBusPendingReply<QDBusVariant>& id) {
                          if (id.isError())
                              logSessionUnseen(id.error().message());
                          else
                              findSessionById(id.value().variant().toString());
                      });
}

// The last step of the detour: the manager gives the object path that belongs to the id.
void LogindSessionWatcher::findSessionById(const QString& id)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(login1, managerPath, managerInterface, QStringLiteral("GetSession"));
    call << id;
    ask<QDBusObjectPath>(this, QDBusConnection::systemBus(), call,
                         [this](const QDBusPendingReply<QDBusObjectPath>& path) {
                             if (path.isError())
                                 logSessionUnseen(path.error().message());
                             else
                                 followSession(path.value().path());
                         });
}

// Needs the session's real object path, since the subscriptions match signals by the path they
// come from.
void LogindSessionWatcher::followSession(const QString& path)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    // Listened to before reading, so no change slips between the two.
    const bool listening =
        bus.connect(login1, path, sessionInterface, QStringLiteral("Lock"), this, SLOT(takeLock())) &&
        bus.connect(login1, path, sessionInterface, QStringLiteral("Unlock"), this, SLOT(takeUnlock())) &&
        bus.connect(login1, path, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                    SLOT(takeSessionChange(QString, QVariantMap, QStringList)));
    // The chain stops at the first subscription that fails, and the bus's last error is the one of
    // that attempt.
    if (!listening) {
        logSessionUnseen(bus.lastError().message());
        return;
    }
    // The signals tell only of changes, so a session that was locked before the start is noticed
    // through this question alone.
    ask<QDBusVariant>(this, bus, getProperty(path, lockedHint), [this](const QDBusPendingReply<QDBusVariant>& hint) {
        // logind before version 230 has no hint; its Lock and Unlock still tell.
        if (hint.isError())
            qCInfo(lcShell, "logind did not tell whether the session is locked: %s",
                   qUtf8Printable(hint.error().message()));
        else
            setLogindLocked(hint.value().variant().toBool());
    });
}

// Tries each candidate without knowing which one the desktop serves. Each is subscribed to before
// it is asked, so a change between the two is not lost.
void LogindSessionWatcher::watchScreenSavers()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCInfo(lcShell, "No screen saver tells whether it is active: %s", qUtf8Printable(bus.lastError().message()));
        return;
    }
    for (const ScreenSaver& screenSaver : screenSavers) {
        if (!bus.connect(screenSaver.service, screenSaver.path, screenSaver.interface, QStringLiteral("ActiveChanged"),
                         this, SLOT(takeScreenSaverChange(bool, QDBusMessage)))) {
            takeScreenSaverFailure(bus.lastError().message());
            // Not asked after a failed subscription, so a candidate adds at most one to the
            // failures, and their number reaches the total only when all have failed.
            continue;
        }
        const QDBusMessage call = QDBusMessage::createMethodCall(screenSaver.service, screenSaver.path,
                                                                 screenSaver.interface, QStringLiteral("GetActive"));
        // A reply does not name the interface it came from, so the callback carries it along as
        // the key for the state.
        ask<bool>(this, bus, call,
                  [this, interface = screenSaver.interface](const QDBusPendingReply<bool>& active) {
                      if (active.isError())
                          takeScreenSaverFailure(active.error().message());
                      else
                          setScreenSaverActive(interface, active.value());
                  });
    }
}

void LogindSessionWatcher::takeScreenSaverFailure(const QString& error)
{
    // A desktop serves one of them at most, so the others' silence is expected; it is worth telling only when
    // none answered.
    if (++m_screenSaverFailures == int(screenSavers.size()))
        qCInfo(lcShell, "No screen saver tells whether it is active: %s", qUtf8Printable(error));
}

// Sets the same flag as the hint does, so when the hint's change follows with the same value
// nothing more is announced.
void LogindSessionWatcher::takeLock()
{
    setLogindLocked(true);
}

void LogindSessionWatcher::takeUnlock()
{
    setLogindLocked(false);
}

// The signal reports changes to any property of the session object. A change without the hint must
// leave the lock as it is, rather than read as unlocked.
void LogindSessionWatcher::takeSessionChange(const QString& interface, const QVariantMap& changed,
                                             const QStringList& /*invalidated*/)
{
    // logind sends the hint's new value along; it never only invalidates it.
    const auto hint = changed.constFind(lockedHint);
    if (interface == sessionInterface && hint != changed.constEnd())
        setLogindLocked(hint->toBool());
}

// Passed straight on without being stored: true just before the machine sleeps, false once it has
// woken.
void LogindSessionWatcher::takePrepareForSleep(bool start)
{
    emit sleepChanged(start);
}

// One slot serves all the candidates. Qt passes the message itself as the last parameter, and its
// interface tells which screen saver spoke.
void LogindSessionWatcher::takeScreenSaverChange(bool active, const QDBusMessage& change)
{
    setScreenSaverActive(change.interface(), active);
}

// The old state has to be taken before the flag changes, because isLocked() works it out from the
// fields each time. If a screen saver is active already, locking changes nothing to the outside:
// the state was true and stays true.
void LogindSessionWatcher::setLogindLocked(bool locked)
{
    const bool wasLocked = isLocked();
    m_logindLocked = locked;
    announceIfChanged(wasLocked);
}

// The set holds an interface once, so the same news from two paths counts once, and a single word
// that it is inactive clears it.
void LogindSessionWatcher::setScreenSaverActive(const QString& interface, bool active)
{
    const bool wasLocked = isLocked();
    if (active)
        m_activeScreenSavers.insert(interface);
    else
        m_activeScreenSavers.remove(interface);
    announceIfChanged(wasLocked);
}

// To be called after the fields are updated, with the state from before. With logind locked and a
// screen saver active, the first of them to end emits nothing; the second emits
// lockChanged(false).
void LogindSessionWatcher::announceIfChanged(bool wasLocked)
{
    if (isLocked() != wasLocked)
        emit lockChanged(isLocked());
}

// The watcher comes back not yet started: until start() is called it reports unlocked and emits
// nothing.
std::unique_ptr<SessionWatcher> createSessionWatcher()
{
    return std::make_unique<LogindSessionWatcher>();
}
