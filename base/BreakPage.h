// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What the scheduler hands a break window: the one hand-over format between them, written by the scheduler
// and read back by the break view. Texts are empty when absent; a time that is absent, empty or not a
// base-10 integer is missing.
struct BreakPage
{
    QString id;
    std::optional<qint64> startTime;
    std::optional<qint64> endTime;
    QString name;
    QString description;
    QString icon;
    // The skip lock in seconds as written; empty for the window's default.
    QString skip;

    QString address() const;
    static BreakPage fromAddress(const QString& pageAddress);

    bool operator==(const BreakPage&) const = default;
};

// Every character outside A-Z a-z 0-9 - _ . ! ~ * ' ( ) as UTF-8 bytes in %XX form.
QString encodeUriComponent(const QString& text);
