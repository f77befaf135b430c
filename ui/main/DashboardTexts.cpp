// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DashboardTexts.h"

#include "scheduler/ZoneOffsets.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <array>

#include <cmath>

namespace {

// Turns numbers and moments into the dashboard's short English texts. The functions keep no state:
// the outside-hours and pause notes take their zone from the caller, while greetingAt reads the
// computer's own. Clock times and countdowns share one padding helper, and intervalLine and
// greetingAt build on durationText and greetingOfHour.
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Expects minutes since midnight: 555 gives 555 / 60 = 9 and 555 % 60 = 15, so "09:15".
QString hoursAndMinutes(int minuteOfDay)
{
    return QStringLiteral("%1:%2").arg(twoDigits(minuteOfDay / 60), twoDigits(minuteOfDay % 60));
}

} // namespace

QString formatCountdown(std::optional<double> seconds)
{
    // NaN and infinity have to stop here, since converting them to an integer below would be
    // undefined.
    if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
        return QStringLiteral("--:--");
    // Rounded down, so 59.9 still shows 00:59. 3725.8 becomes 3725, which splits into 1, 2 and 5
    // and reads "1h 02m 05s".
    const auto whole = static_cast<qint64>(std::floor(*seconds));
    const qint64 hours = whole / 3600;
    const qint64 minutes = whole % 3600 / 60;
    const qint64 rest = whole % 60;
    if (hours > 0)
        return QStringLiteral("%1h %2m %3s").arg(hours).arg(twoDigits(minutes), twoDigits(rest));
    return QStringLiteral("%1:%2").arg(twoDigits(minutes), twoDigits(rest));
}

QString outsideHoursNote(qint64 nextBreakAt, const ZoneOffsets& workingHoursZone)
{
    // Fixed English names, as every text of the program, whatever the computer's language.
    static const std::array<QString, 7> weekdays{
        QStringLiteral("Sunday"),   QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
        QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")};
    // The weekday indexes the table above, so it has to count from 0 at Sunday; at() throws for a
    // number past 6.
    const ZoneOffsets::WallClock at = workingHoursZone.wallClockAt(nextBreakAt);
    return QStringLiteral("Outside working hours: next break %1 %2")
        .arg(weekdays.at(at.weekday), hoursAndMinutes(at.minuteOfDay));
}

QString pauseNote(std::optional<qint64> pauseExpiration, const QTimeZone& zone)
{
    if (!pauseExpiration)
        return QStringLiteral("until you resume");
    // Seconds are dropped, not rounded: a pause that ends at 14:30:59 reads "until 14:30".
    const QTime at = QDateTime::fromMSecsSinceEpoch(*pauseExpiration, zone).time();
    return QStringLiteral("until ") + hoursAndMinutes(at.hour() * 60 + at.minute());
}

QString greetingOfHour(int hour)
{
    if (hour < 12)
        return QStringLiteral("Good morning");
    if (hour < 17)
        return QStringLiteral("Good afternoon");
    return QStringLiteral("Good evening");
}

QString greetingAt(qint64 epochMs)
{
    return greetingOfHour(QDateTime::fromMSecsSinceEpoch(epochMs, Qt::LocalTime).time().hour());
}

QString durationText(int durationSeconds)
{
    // 59 stays "59s" and 60 becomes "1m". A length that is no neat fraction shows all its digits:
    // 100 gives "1.6666666666666667m".
    if (durationSeconds < 60)
        return QStringLiteral("%1s").arg(durationSeconds);
    // Not rounded: the shortest decimal that reads back as the same double, never in exponent form.
    return QString::number(durationSeconds / 60.0, 'f', QLocale::FloatingPointShortest) + QLatin1Char('m');
}

QString intervalLine(int intervalMinutes, int durationSeconds)
{
    return QStringLiteral("Every %1m \u2022 %2").arg(intervalMinutes).arg(durationText(durationSeconds));
}

QString deleteQuestion(const QString& breakName)
{
    // The name lands in styled text, so its angle brackets and ampersands are escaped to show as
    // typed and not be read as markup.
    return QStringLiteral("This action cannot be undone. This will permanently delete the <b>%1</b> schedule.")
        .arg(breakName.toHtmlEscaped());
}
