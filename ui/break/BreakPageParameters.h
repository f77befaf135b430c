// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What the scheduler hands a break window in its page address, decoded. Texts are empty when absent;
// a time that is absent, empty or not a base-10 integer is missing.
struct BreakPageParameters
{
    QString id;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    QString name;
    QString description;
    QString icon;
    QString skip;

    static BreakPageParameters fromAddress(const QString& pageAddress);
};
