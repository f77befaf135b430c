// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSqlDatabase>

// The history's tables, version by version. The version lives in the file's user_version; a file is brought
// forward one step at a time, each step in a transaction of its own, so a failed step leaves the version before.
namespace HistorySchema {

inline constexpr int latestVersion = 1;

enum class Migration { UpToDate, Migrated, Failed, Newer };

// `upTo` stops at an earlier version, for the tests of each step.
Migration migrate(QSqlDatabase& database, int upTo = latestVersion);
// The file's version; -1 when it cannot be read.
int versionOf(QSqlDatabase& database);

} // namespace HistorySchema
