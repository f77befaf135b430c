// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FormRules.h"

#include "ui/main/SettingsFields.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace {

// Reads the text typed into the break forms and collects what is wrong with a submitted record.
// The two fault functions run all their checks and report every fault found at once; an empty
// object means the record passes. They share the small readers below, which turn an absent field
// into blank text or 0. Times go through timeOfDay, whose padded result is what lets the editor
// compare them as text.
const QString nameRequired = QStringLiteral("Name is required");
const QString greaterThanZero = QStringLiteral("Must be greater than 0");

// An absent name, or one that is not text, reads as empty and so counts as blank, as does one of
// spaces only.
bool isBlank(const QJsonObject& fields)
{
    return fields.value(QLatin1String("name")).toString().trimmed().isEmpty();
}

// An absent or non-numeric field reads as 0. That fails the "greater than 0" checks but passes the
// skip lock's check for values below 0.
double numberOf(const QJsonObject& fields, QLatin1String key)
{
    return fields.value(key).toDouble();
}

// A missing time reads as empty text, which neither pattern of timeOfDay accepts, so it is
// reported like a mistyped one.
std::optional<QString> timeOfDayIn(const QJsonObject& record, QLatin1String key)
{
    return timeOfDay(record.value(key).toString());
}

} // namespace

int formNumber(const QString& text)
{
    // Clamped while still 64 bits wide, because narrowing first could wrap: "3000000000" gives
    // 2147483647.
    const qint64 value = leadingWholeNumber(text).value_or(0);
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<QString> timeOfDay(const QString& text)
{
    // Hours of one or two digits, then two digits of minutes, with or without the colon.
    static const QRegularExpression withColon(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    // The last two digits count as minutes only if at least one digit is left for the hours. "730"
    // splits into 7 and 30, "1930" into 19 and 30, and "19" is all hours.
    static const QRegularExpression digitsOnly(QStringLiteral("^([0-9]{1,2}?)([0-9]{2})?$"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch match = withColon.match(trimmed);
    if (!match.hasMatch())
        match = digitsOnly.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    // "7" and "19" are whole hours; "730" and "1930" carry their minutes in the last two digits.
    const int hours = match.captured(1).toInt();
    // Without a minutes group the capture is empty and toInt() gives 0, so "7" becomes "07:00".
    const int minutes = match.captured(2).toInt();
    // The patterns check only the number of digits, so "24:00" and "7:75" are turned away here.
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString timeFormatMessage()
{
    return QStringLiteral("Enter a time as HH:MM");
}

bool breaksFollowWithoutPause(int intervalMinutes, int durationSeconds)
{
    // The product is taken in 64 bits, since a large interval times 60 can overflow an int. An
    // interval of 1 minute with a duration of 60 seconds is true, with 59 seconds false.
    return intervalMinutes > 0 && durationSeconds > 0 && qint64(durationSeconds) >= qint64(intervalMinutes) * 60;
}

QJsonObject breakEditorFaults(const QJsonObject& record)
{
    QJsonObject faults;
    if (isBlank(record))
        faults.insert(QLatin1String("name"), nameRequired);
    if (numberOf(record, QLatin1String("intervalMinutes")) <= 0)
        faults.insert(QLatin1String("interval"), greaterThanZero);
    if (numberOf(record, QLatin1String("durationSeconds")) <= 0)
        faults.insert(QLatin1String("duration"), greaterThanZero);
    const std::optional<QString> start = timeOfDayIn(record, QLatin1String("startTime"));
    const std::optional<QString> end = timeOfDayIn(record, QLatin1String("endTime"));
    if (!start)
        faults.insert(QLatin1String("startTime"), timeFormatMessage());
    if (!end)
        faults.insert(QLatin1String("endTime"), timeFormatMessage());
    // Checked only when both times are readable. Padded HH:MM sorts as text in clock order,
    // "09:30" before "10:00". Equal times are refused, and so is a span over midnight such as
    // 22:00 to 06:00.
    if (start && end && *start >= *end)
        faults.insert(QLatin1String("time"), QStringLiteral("Start time must be before end time"));
    // An absent skip lock is allowed: the global default applies to it.
    if (numberOf(record, QLatin1String("skipAfterSeconds")) < 0)
        faults.insert(QLatin1String("skipLock"), QString());
    return faults;
}

QJsonObject quickBreakFaults(const QJsonObject& fields)
{
    QJsonObject faults;
    if (isBlank(fields))
        faults.insert(QLatin1String("name"), nameRequired);
    if (numberOf(fields, QLatin1String("durationSeconds")) <= 0)
        faults.insert(QLatin1String("duration"), greaterThanZero);
    if (numberOf(fields, QLatin1String("skipAfterSeconds")) < 0)
        faults.insert(QLatin1String("skipLock"), QStringLiteral("Must be 0 or greater"));
    return faults;
}
