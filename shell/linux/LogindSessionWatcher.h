// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/SessionWatcher.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusMessage;

// The lock as logind tells it for this process's session on the system bus, and as the desktop's screen saver
// tells it on the session bus: locked while either says so. Sleep comes from logind's manager. Signals are
// taken from the owner of each service's name alone, so no other program on the bus can lock or wake us.
class LogindSessionWatcher final : public SessionWatcher
{
    Q_OBJECT

public:
    using SessionWatcher::SessionWatcher;

    void start() override;
    bool isLocked() const override { return m_logindLocked || !m_activeScreenSavers.isEmpty(); }

private slots:
    void takeLock();
    void takeUnlock();
    void takeSessionChange(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
    void takePrepareForSleep(bool start);
    void takeScreenSaverChange(bool active, const QDBusMessage& change);

private:
    void watchLogind();
    void findSessionThroughAuto();
    void findSessionById(const QString& id);
    void followSession(const QString& path);
    void watchScreenSavers();
    void takeScreenSaverFailure(const QString& error);

    void setLogindLocked(bool locked);
    void setScreenSaverActive(const QString& interface, bool active);
    void announceIfChanged(bool wasLocked);

    bool m_started = false;
    bool m_logindLocked = false;
    // The interfaces of the screen savers that said they are active: one state for a service under two paths,
    // whichever of them told last.
    QSet<QString> m_activeScreenSavers;
    int m_screenSaverFailures = 0;
};
