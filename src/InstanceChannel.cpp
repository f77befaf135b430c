// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/InstanceChannel.h"

#include "base/AppIdentity.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString userRuntimeDirectory()
{
#ifdef Q_OS_WIN
    // The per-user temporary folder; Qt's runtime location there is the profile folder itself.
    return QDir::tempPath();
#else
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
#endif
}

QString identifier()
{
    return QString::fromLatin1(AppIdentity::applicationId);
}
} // namespace

QString InstanceChannel::lockFilePath()
{
    return QDir(userRuntimeDirectory()).filePath(identifier() + QStringLiteral(".lock"));
}

QString InstanceChannel::serverName()
{
#ifdef Q_OS_WIN
    // Pipe names are machine-wide: the user's name keeps the copies of different users apart.
    return identifier() + QLatin1Char('-') + qEnvironmentVariable("USERNAME");
#else
    // A full path keeps the socket in the user's own runtime folder rather than the shared /tmp.
    return QDir(userRuntimeDirectory()).filePath(identifier() + QStringLiteral(".socket"));
#endif
}
