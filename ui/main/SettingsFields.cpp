// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/SettingsFields.h"

#include "base/IdleThreshold.h"
#include "model/AppSettings.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Turns the text of a number field into a value to store and a message to show. leadingWholeNumber
// does the reading; the field functions then apply their limits, three of them through
// rangedNumberToStore. Text without a number takes the field's default silently, while a number
// outside the limits is replaced and the message names them.
constexpr int defaultIdleThresholdMinutes = 5;
constexpr int maximumIdleThresholdMinutes = 60;

QString rangeMessage(int minimum, int maximum)
{
    return QStringLiteral("Between %1 and %2").arg(minimum).arg(maximum);
}

} // namespace

std::optional<qint64> leadingWholeNumber(const QString& text)
{
    // Whatever follows the digits is ignored: " 12abc" reads as 12 and "2.5" as 2, while "abc12"
    // holds no leading number.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?)(\\d+)"));
    const QRegularExpressionMatch match = leading.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const bool negative = match.captured(1) == QLatin1String("-");
    bool fits = false;
    const qint64 magnitude = match.captured(2).toLongLong(&fits);
    // The pattern leaves only digits, so a failed conversion means too many of them. Going to the
    // end on the number's own side lets callers still clamp it the right way.
    if (!fits)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return negative ? -magnitude : magnitude;
}

SettingsNumber skipLockToStore(const QString& text)
{
    constexpr int most = std::numeric_limits<int>::max();
    const std::optional<qint64> value = leadingWholeNumber(text);
    if (!value)
        return {0, {}};
    if (*value < 0)
        return {0, QStringLiteral("At least 0")};
    // Compared at 64 bits before the cast: 3000000000 is stored as 2147483647, with the range as
    // message.
    if (*value > most)
        return {most, rangeMessage(0, most)};
    return {static_cast<int>(*value), {}};
}

SettingsNumber rangedNumberToStore(const QString& text, int minimum, int maximum, int whenNone)
{
    const std::optional<qint64> value = leadingWholeNumber(text);
    if (!value)
        return {whenNone, {}};
    if (*value >= minimum && *value <= maximum)
        return {static_cast<int>(*value), {}};
    // With limits 1 and 60, typing 90 stores 60 and says "Between 1 and 60".
    return {static_cast<int>(std::clamp<qint64>(*value, minimum, maximum)), rangeMessage(minimum, maximum)};
}

SettingsNumber idleThresholdToStore(const QString& text)
{
    // An optional without a value does not equal 0, so text without a number passes on and gets
    // the default without a message. A typed 0 gets the default with one, and -3 is held at the
    // minimum.
    if (leadingWholeNumber(text) == 0)
        return {defaultIdleThresholdMinutes, rangeMessage(minimumIdleThresholdMinutes, maximumIdleThresholdMinutes)};
    return rangedNumberToStore(text, minimumIdleThresholdMinutes, maximumIdleThresholdMinutes,
                               defaultIdleThresholdMinutes);
}

SettingsNumber postponeLimitToStore(const QString& text)
{
    // The default comes from a fresh AppSettings, so the field and the settings record cannot
    // drift apart.
    return rangedNumberToStore(text, 0, maximumPostponeLimit, AppSettings().postponeLimit);
}

SettingsNumber longestHoldToStore(const QString& text)
{
    return rangedNumberToStore(text, shortestLongestHoldMinutes, longestLongestHoldMinutes,
                               AppSettings().longestHoldMinutes);
}
