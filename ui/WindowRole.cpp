// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowRole.h"

#include <QUrl>

// Reads a page address's query and picks the window's role from its window value.
QUrlQuery pageParameters(const QString& pageAddress)
{
    return QUrlQuery(QUrl(pageAddress));
}

WindowRole windowRoleOf(const QString& pageAddress)
{
    const QString role = pageParameters(pageAddress).queryItemValue(QStringLiteral("window"), QUrl::FullyDecoded);
    if (role == QLatin1String("tray"))
        return WindowRole::Tray;
    if (role == QLatin1String("break"))
        return WindowRole::Break;
    // Also reached when the value is missing, unknown or differently cased, such as "Tray".
    return WindowRole::Main;
}
