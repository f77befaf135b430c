// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QTimeZone;
class ZoneOffsets;

// The texts the dashboard derives from the live status and the break records.

// "--:--" without a value or below 0; otherwise the whole seconds as "Hh MMm SSs" from an hour up, else "MM:SS".
QString formatCountdown(std::optional<double> seconds);
// Under the countdown while the present lies outside the working hours: when the next break comes, on the
// working hours' clock, e.g. "Outside working hours: next break Wednesday 09:15".
QString outsideHoursNote(qint64 nextBreakAt, const ZoneOffsets& workingHoursZone);
// Under "PAUSED": "until HH:MM" on the clock of `zone`, or "until you resume" for a pause without end.
QString pauseNote(std::optional<qint64> pauseExpiration, const QTimeZone& zone);
// "Good morning" (0-11), "Good afternoon" (12-16) or "Good evening" (17-23).
QString greetingOfHour(int hour);
// The greeting for the hour of the computer's local clock at that moment.
QString greetingAt(qint64 epochMs);
// Whole minutes and fractions of them from a minute up ("2m", "1.5m"), plain seconds below ("45s").
QString durationText(int durationSeconds);
// A break card's line, e.g. "Every 45m • 2m".
QString intervalLine(int intervalMinutes, int durationSeconds);
// The delete dialog's question as styled text, the break's name in bold.
QString deleteQuestion(const QString& breakName);
