// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MainRules.h"

#include "model/BreakDefinition.h"
#include "model/StoredRecordReader.h"
#include "model/Weekdays.h"
#include "ui/main/ActiveDays.h"
#include "ui/main/DashboardTexts.h"
#include "ui/main/FormRules.h"

QStringList MainRules::breakIcons()
{
    return breakIconNames();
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

bool MainRules::isTimeOfDay(const QString& text)
{
    return StoredRecordReader::isTimeOfDay(text);
}

QJsonArray MainRules::toggledDay(const QList<int>& days, int day)
{
    return weekdaysToJson(withDayToggled(days, day));
}

QJsonObject MainRules::quickBreakFaults(const QJsonObject& fields)
{
    return ::quickBreakFaults(fields);
}
