// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>

#include <optional>

// What the desktop tells of the user's moment besides input: the session's lock, the machine's sleep, and,
// while asked for, a focused full-screen window of another program or a call. What it cannot tell reads as
// "no".
class DesktopMoment : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The lock and sleep from now on.
    virtual void watchSession() = 0;
    // Full-screen windows and calls, only while on.
    virtual void watchDoNotDisturb(bool on) = 0;
    virtual bool isSessionLocked() const = 0;
    // In physical desktop pixels.
    virtual std::optional<QRect> fullscreenWindow() const = 0;
    virtual bool isCallRunning() const = 0;

signals:
    void sessionLockChanged(bool locked);
    // True just before the machine goes to sleep, false once it woke.
    void sleepChanged(bool asleep);
};
