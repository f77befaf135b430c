// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/UrlPolicy.h"

// Checks an address against a short list of schemes and returns the reason for refusal. Web
// addresses need a host, mail and telephone ones a path. Whatever matches no listed scheme, a
// relative address included, falls through to the last refusal.
std::optional<QString> urlRefusal(const QUrl& url)
{
    if (!url.isValid())
        return QStringLiteral("Not a valid address: \"%1\"").arg(url.toString());
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return QStringLiteral("The web address \"%1\" names no host").arg(url.toString());
        return std::nullopt;
    }
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")) {
        // "mailto:?subject=Hi" has a query but an empty path, so it is refused.
        if (url.path().isEmpty())
            return QStringLiteral("The address \"%1\" names no recipient").arg(url.toString());
        return std::nullopt;
    }
    return QStringLiteral("Addresses with the scheme \"%1\" are not opened: \"%2\"").arg(scheme, url.toString());
}
