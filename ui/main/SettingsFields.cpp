// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SettingsFields.h"

#include <QRegularExpression>

#include <limits>

namespace {

constexpr int defaultIdleThresholdMinutes = 5;
constexpr int maximumIdleThresholdMinutes = 60;

} // namespace

std::optional<qint64> leadingWholeNumber(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?)(\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool negative = match.captured(1) == QLatin1String("-");
    bool fits = false;
    const qint64 magnitude = match.captured(2).toLongLong(&fits);
    if (!fits)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -magnitude : magnitude;
}

std::optional<int> skipLockToStore(const QString& text)
{
    const std::optional<qint64> value = leadingWholeNumber(text);
    if (!value)
        return 0;
    if (*value < 0 || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<int> idleThresholdToStore(const QString& text)
{
    const std::optional<qint64> value = leadingWholeNumber(text);
    if (!value || *value == 0)
        return defaultIdleThresholdMinutes;
    if (*value < 1 || *value > maximumIdleThresholdMinutes)
        return std::nullopt;
    return static_cast<int>(*value);
}
