// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// How the break editor and the quick-break form read their fields and what they refuse at submission.
// Faults come as an object keyed by the field at fault ("name", "interval", "duration", "startTime", "endTime",
// "time" for the two times' order, "skipLock") holding the message to show under it; an empty text marks the
// field without a message.

// A number field's value: the text's leading whole number (an optional sign and its digits), held within
// the range of an int; 0 when the text starts with no number.
int formNumber(const QString& text);
// A time of day as people type it, "7", "730", "0730", "7:30" or "07:30", written HH:MM on the 24-hour clock;
// nothing when the text reads as no time of day.
std::optional<QString> timeOfDay(const QString& text);
// What a time field says when its text reads as no time of day.
QString timeFormatMessage();
// A break at least as long as its interval starts again as soon as it ends.
bool breaksFollowWithoutPause(int intervalMinutes, int durationSeconds);
// The editor's checks on a whole record: a blank name, an interval or duration of 0 or less, a time that reads
// as no time of day, a start time not before the end time (as text), and a skip lock below 0 (marked, no
// message).
QJsonObject breakEditorFaults(const QJsonObject& record);
// The quick-break form's checks on its name, durationSeconds and skipAfterSeconds.
QJsonObject quickBreakFaults(const QJsonObject& fields);
