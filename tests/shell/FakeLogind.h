// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BusService.h"

#include <QDBusMessage>
#include <QString>

#include <memory>

class FakeLoginManager;

// logind on a bus of the test's own: the manager with one session, "1", whose lock hint is what it was made with.
// Its signals are sent from the fake's own thread, after every answer it has given so far.
class FakeLogind
{
public:
    static const QString serviceName;
    static const QString managerPath;
    static const QString managerInterface;
    static const QString sessionPath;
    static const QString sessionInterface;

    // A process outside every session (`inSession` false) is told so by GetSessionByPID, as logind does, and finds
    // the session under "auto".
    FakeLogind(bool inSession, bool locked, const QString& busAddress);
    ~FakeLogind();

    bool isServing() const;
    // "Lock" or "Unlock", from the session.
    void sessionSignal(const QString& member) const;
    // The session's PropertiesChanged for its lock hint.
    void hintChange(bool locked) const;
    void prepareForSleep(bool start) const;
    // Someone has found the session and read its hint: a watcher that listens before it reads listens now.
    bool isFollowed() const;
    // The process id GetSessionByPID was last asked about.
    uint askedPid() const;

private:
    void send(const QDBusMessage& signal) const;

    FakeLoginManager* m_manager;
    std::unique_ptr<BusService> m_service;
};
