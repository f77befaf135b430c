// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QList>

// Weekday numbers: 0 Sunday to 6 Saturday.
inline QJsonArray weekdaysToJson(const QList<int>& days)
{
    QJsonArray array;
    for (int day : days)
        array.append(day);
    return array;
}
