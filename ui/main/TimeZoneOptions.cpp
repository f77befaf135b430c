// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/TimeZoneOptions.h"

#include <algorithm>

namespace {

// Builds the list of time zones to choose from and picks the entry to show. The list is filtered
// by area prefix, joined by the system's zone, sorted and freed of duplicates. The choice falls
// back from the stored zone to the system's, then to the first option.
bool isGeographicZone(const QString& name)
{
    static const QStringList areas{QStringLiteral("Africa/"),     QStringLiteral("America/"),
                                   QStringLiteral("Antarctica/"), QStringLiteral("Arctic/"),
                                   QStringLiteral("Asia/"),       QStringLiteral("Atlantic/"),
                                   QStringLiteral("Australia/"),  QStringLiteral("Europe/"),
                                   QStringLiteral("Indian/"),     QStringLiteral("Pacific/")};
    // The size test rejects a bare prefix such as "Europe/".
    return std::any_of(areas.cbegin(), areas.cend(),
                       [&name](const QString& area) { return name.startsWith(area) && name.size() > area.size(); });
}

} // namespace

QStringList timeZoneOptions(const QByteArrayList& available, const QString& systemZone)
{
    QStringList options;
    for (const QByteArray& id : available) {
        const QString name = QString::fromUtf8(id);
        if (isGeographicZone(name))
            options.append(name);
    }
    // The zone the working hours default to must be choosable, even where it is not geographic (Etc/UTC).
    if (!systemZone.isEmpty())
        options.append(systemZone);
    // unique drops only adjacent repeats, so the sort must come first; the system's zone is a
    // repeat when the filter already kept it.
    std::sort(options.begin(), options.end());
    options.erase(std::unique(options.begin(), options.end()), options.end());
    return options;
}

QString shownTimeZone(const QStringList& options, const std::optional<QString>& stored, const QString& systemZone)
{
    const QString wanted = stored && !stored->isEmpty() ? *stored : systemZone;
    // With no options the wanted zone is returned as it is, since constFirst needs an entry.
    if (options.contains(wanted) || options.isEmpty())
        return wanted;
    return options.constFirst();
}
