// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StatisticsTexts.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace {

// Turns the summary's numbers and dates into short English texts, each function working from its
// arguments alone. An absent share or average becomes this dash, while a zero stays a number.
// Month and weekday names go through one fixed locale.
const QString noValue = QStringLiteral("\u2014");

// The interface is in English, whatever the computer's own language.
QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

QString minutesText(qint64 seconds)
{
    if (seconds <= 0)
        return QStringLiteral("0");
    if (seconds < 60)
        return QStringLiteral("<1");
    // Integer division cuts down: 119 seconds read "1" and 75,000 read "1,250".
    return english().toString(seconds / 60);
}

QString percentText(std::optional<double> share)
{
    if (!share)
        return noValue;
    // Rounding alone would turn 0.996 into 100 and 0.003 into 0; the two limits below make them 99
    // and 1, while exactly 1 and 0 pass through.
    int percent = static_cast<int>(std::lround(*share * 100));
    if (*share < 1)
        percent = std::min(percent, 99);
    if (*share > 0)
        percent = std::max(percent, 1);
    return QStringLiteral("%1%").arg(percent);
}

QString averageText(std::optional<qint64> seconds)
{
    if (!seconds)
        return noValue;
    const qint64 hours = *seconds / 3600;
    const QString minutesAndSeconds =
        QStringLiteral("%1:%2").arg(*seconds / 60 % 60).arg(*seconds % 60, 2, 10, QLatin1Char('0'));
    if (hours == 0)
        return minutesAndSeconds;
    // Minutes are padded only after an hour: 3,723 seconds give "2:03", then "02:03", then
    // "1:02:03".
    return QStringLiteral("%1:%2").arg(hours).arg(minutesAndSeconds.rightJustified(5, QLatin1Char('0')));
}

QString streakText(int days)
{
    return days == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(days);
}

QString weekdayLabel(const QDate& day)
{
    return english().dayName(day.dayOfWeek(), QLocale::ShortFormat);
}

QString monthDayLabel(const QDate& day)
{
    return english().toString(day, QStringLiteral("d MMM"));
}

QString dayDescription(const QDate& day, int taken, int skipped)
{
    return QStringLiteral("%1: %2 taken, %3 skipped")
        .arg(english().toString(day, QStringLiteral("dddd d MMMM")))
        .arg(taken)
        .arg(skipped);
}

QString exportFileName(const QDate& day)
{
    return QStringLiteral("restova-history-%1.csv").arg(day.toString(Qt::ISODate));
}

QString exportedText(const QString& path)
{
    // Only the file name is shown, without its folder.
    return QStringLiteral("Exported to %1").arg(QFileInfo(path).fileName());
}
