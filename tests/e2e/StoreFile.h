// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/ScheduleState.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <utility>

// Restova's store file as another program sees it: written before a start, read while it runs and after.
class StoreFile
{
public:
    explicit StoreFile(QString path) : m_path(std::move(path)) {}

    // The whole object; empty when there is no file or it cannot be read.
    QJsonObject read() const;
    QJsonValue value(const QString& key) const { return read().value(key); }
    bool write(const QJsonObject& contents) const;

    // The stored schedule state, as restova reads it.
    ScheduleState scheduleState() const;
    // Its running break as written: null when there is none.
    QJsonValue runningBreak() const;

private:
    QString m_path;
};
