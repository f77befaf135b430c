// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <optional>

// The "Time Zone" choices: the IANA zone names among `available`, sorted, with the system's zone among
// them. Kept are names under the database's geographic areas (Africa/..., Europe/..., Pacific/...):
// that drops Qt's "UTC+01:00" offsets and the old aliases such as "UTC", "US/Eastern" or "Etc/GMT+5".
// With nothing to list, the system's zone is the one choice.
QStringList timeZoneOptions(const QByteArrayList& available, const QString& systemZone);
// The zone the select shows: the stored one, or the system's when none is stored, or the first option
// when that is not among the options.
QString shownTimeZone(const QStringList& options, const std::optional<QString>& stored, const QString& systemZone);
