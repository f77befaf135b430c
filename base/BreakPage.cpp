// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/BreakPage.h"

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Turns a break's hand-over into a page address and back. Texts are percent-encoded on the way out
// and decoded on the way in, so a name holding "&" or "=" cannot split the query. A missing time
// travels as an empty value, which fails to parse and so comes back missing.
std::optional<qint64> moment(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

QString momentText(const std::optional<qint64>& moment)
{
    return moment ? QString::number(*moment) : QString();
}

} // namespace

QString encodeUriComponent(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding("!~*'()"));
}

QString BreakPage::address() const
{
    // One arg() call fills all seven markers in a single pass; chained calls would take the "%20"
    // of an encoded name for a further marker.
    return QStringLiteral("/?window=break&id=%1&endTime=%2&startTime=%3&name=%4&desc=%5&icon=%6&skip=%7")
        .arg(encodeUriComponent(id), momentText(endTime), momentText(startTime), encodeUriComponent(name),
             encodeUriComponent(description), encodeUriComponent(icon), encodeUriComponent(skip));
}

BreakPage BreakPage::fromAddress(const QString& pageAddress)
{
    const QUrlQuery query{QUrl(pageAddress)};
    const auto value = [&query](const char* key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };
    BreakPage page;
    page.id = value("id");
    page.startTime = moment(value("startTime"));
    page.endTime = moment(value("endTime"));
    page.name = value("name");
    page.description = value("desc");
    page.icon = value("icon");
    page.skip = value("skip");
    return page;
}
