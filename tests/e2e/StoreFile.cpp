// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoreFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

// Reads and writes the store's JSON object directly, caching nothing, so each look sees the file
// as it is then. A missing file, broken JSON or a top level that is not an object all read as
// empty.
QJsonObject StoreFile::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool StoreFile::write(const QJsonObject& contents) const
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // The new contents replace the file only on commit, so a failed write leaves the old one
    // whole.
    QSaveFile file(m_path);
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(contents).toJson()) >= 0 && file.commit();
}

ScheduleState StoreFile::scheduleState() const
{
    return ScheduleState::fromJson(value(QLatin1String(ScheduleState::storeKey)));
}

QJsonValue StoreFile::runningBreak() const
{
    return value(QLatin1String(ScheduleState::storeKey)).toObject().value(QLatin1String("activeBreakSession"));
}
