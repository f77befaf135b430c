// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/break/BreakPageParameters.h"

#include "ui/WindowRole.h"

namespace {

// A failed conversion returns 0, so only ok tells the text "0", a real moment, from an empty or
// malformed one.
std::optional<qint64> moment(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

BreakPageParameters BreakPageParameters::fromAddress(const QString& pageAddress)
{
    const QUrlQuery query = pageParameters(pageAddress);
    // A key missing from the address gives an empty string, which moment() then turns into
    // nullopt. FullyDecoded resolves percent escapes, so "%20" in a name arrives as a space.
    const auto value = [&query](const char* key) {
        return query.queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    };
    BreakPageParameters parameters;
    parameters.id = value("id");
    parameters.startTime = moment(value("startTime"));
    parameters.endTime = moment(value("endTime"));
    parameters.name = value("name");
    parameters.description = value("desc");
    parameters.icon = value("icon");
    parameters.skip = value("skip");
    return parameters;
}
