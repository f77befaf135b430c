// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// How the settings page's number fields read what was typed: the value to store, or nothing when the
// text must not change the setting.

// The text's leading whole number (an optional sign and the digits after it), held at the ends of the
// 64-bit range when it is longer; nothing when the text starts with no number.
std::optional<qint64> leadingWholeNumber(const QString& text);
// "Default Skip Lock (Seconds)": no number means 0; below 0, or beyond what the record holds, is never stored.
std::optional<int> skipLockToStore(const QString& text);
// "Idle Threshold (Minutes)": no number, or 0, means the default 5; anything else outside 1..60 is never stored.
std::optional<int> idleThresholdToStore(const QString& text);
