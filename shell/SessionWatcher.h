// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

// The session's lock and the machine's sleep, as the desktop announces them. Every question to the desktop is
// asked without waiting; a desktop service that is missing is logged once and never asked again.
class SessionWatcher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts listening; the state the desktop is in arrives as a change when it answers.
    virtual void start() = 0;
    virtual bool isLocked() const = 0;

signals:
    void lockChanged(bool locked);
    // True just before the machine goes to sleep, false once it woke.
    void sleepChanged(bool asleep);
};

// The watcher of this platform, or nothing where the desktop tells neither.
std::unique_ptr<SessionWatcher> createSessionWatcher();
