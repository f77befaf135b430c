// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLockFile>
#include <QStringList>

// Keeps Restova to one running copy per user. The lock is taken first of all and held for the life
// of the copy that runs; a later start hands itself over to that copy instead of running.
class SingleInstance
{
public:
    SingleInstance();

    // Takes the lock or, when another copy holds it, hands this start's activation token, working directory
    // and arguments to that copy. True when handed over: the process is to end with code 0 at once.
    // False means run: either the lock is ours, or no running copy answered.
    bool handOverToRunningCopy(const QStringList& arguments);
    // Only the holder may own the hand-over channel: listening would take it from a live copy.
    bool holdsLock() const { return m_lock.isLocked(); }

private:
    QLockFile m_lock;
};
