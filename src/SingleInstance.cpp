// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/SingleInstance.h"

#include "src/ActivationToken.h"
#include "src/HandOver.h"
#include "src/HandOverMessage.h"
#include "src/InstanceChannel.h"
#include "src/StartupLog.h"

#include <QDebug>
#include <QDir>

namespace {
// How long a later start waits for the running copy to listen: it may have taken the lock a moment ago.
constexpr std::chrono::milliseconds listenerPatience{1500};
} // namespace

SingleInstance::SingleInstance() : m_lock(InstanceChannel::lockFilePath())
{
    // Stale only when its owner is gone: Restova runs for days, so the lock's age says nothing.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::handOverToRunningCopy(const QStringList& arguments)
{
    if (m_lock.tryLock(0))
        return false;
    if (m_lock.error() != QLockFile::LockFailedError)
        qCWarning(lcStartup) << "Single-instance lock unavailable, error" << m_lock.error();
    const QByteArray message =
        HandOverMessage::compose(QDir::currentPath(), arguments, ActivationToken::fromEnvironment());
    return HandOver::send(InstanceChannel::serverName(), message, listenerPatience);
}
