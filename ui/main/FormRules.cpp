// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/FormRules.h"

#include "ui/main/SettingsFields.h"

#include <algorithm>
#include <limits>

namespace {

const QString nameRequired = QStringLiteral("Name is required");
const QString greaterThanZero = QStringLiteral("Must be greater than 0");

bool isBlank(const QJsonObject& fields)
{
    return fields.value(QLatin1String("name")).toString().trimmed().isEmpty();
}

double numberOf(const QJsonObject& fields, QLatin1String key)
{
    return fields.value(key).toDouble();
}

} // namespace

int formNumber(const QString& text)
{
    const qint64 value = leadingWholeNumber(text).value_or(0);
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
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
    if (record.value(QLatin1String("startTime")).toString() >= record.value(QLatin1String("endTime")).toString())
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
