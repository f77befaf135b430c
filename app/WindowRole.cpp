// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowRole.h"

#include <QUrl>
#include <QUrlQuery>

// Reads the role back from the page address's query, decoded and compared case-sensitively:
// "/?window=tray" gives Tray, "/?window=Tray" or no parameter gives Main.
WindowRole windowRoleOf(const QString& pageAddress)
{
    const QString role = QUrlQuery(QUrl(pageAddress)).queryItemValue(QStringLiteral("window"), QUrl::FullyDecoded);
    if (role == QLatin1String("tray"))
        return WindowRole::Tray;
    if (role == QLatin1String("break"))
        return WindowRole::Break;
    return WindowRole::Main;
}
