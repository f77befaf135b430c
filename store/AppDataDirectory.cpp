// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/AppDataDirectory.h"

#include "base/AppIdentity.h"

#include <QDir>
#include <QStandardPaths>

QString applicationDataDirectory()
{
#ifdef Q_OS_WIN
    // Qt's generic data location is the local folder on Windows; the records roam with the user.
    QString base = qEnvironmentVariable("APPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#else
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return QDir(base).filePath(QString::fromLatin1(AppIdentity::applicationId));
}
