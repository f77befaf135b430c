// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MainRules.h"

#include "model/BreakDefinition.h"
#include "model/Weekdays.h"
#include "ui/main/ActiveDays.h"
#include "ui/main/DashboardTexts.h"
#include "ui/main/FormRules.h"

// Hands calls from QML to the plain functions behind the window's texts and form rules, and keeps
// no state. The leading :: matters where a method shares its function's name: without it the
// method would call itself without end.
QStringList MainRules::breakIcons()
{
    return breakIconNames();
}

QString MainRules::timeFormatMessage()
{
    return ::timeFormatMessage();
}

QString MainRules::intervalLine(int intervalMinutes, int durationSeconds)
{
    return ::intervalLine(intervalMinutes, durationSeconds);
}

QString MainRules::deleteQuestion(const QString& breakName)
{
    return ::deleteQuestion(breakName);
}

int MainRules::formNumber(const QString& text)
{
    return ::formNumber(text);
}

QString MainRules::timeOfDay(const QString& text)
{
    // A readable time has five characters, so empty text can only mean there was none.
    return ::timeOfDay(text).value_or(QString());
}

QJsonArray MainRules::toggledDay(const QList<int>& days, int day)
{
    return weekdaysToJson(withDayToggled(days, day));
}

QJsonObject MainRules::quickBreakFaults(const QJsonObject& fields)
{
    return ::quickBreakFaults(fields);
}
