// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// How the settings page's number fields read what was typed: the value to store, held within the setting's
// range, and what to say when that is not the number typed.

struct SettingsNumber
{
    int value;
    // Empty when the value stored is the number typed, or the text held no number.
    QString message;

    bool operator==(const SettingsNumber&) const = default;
};

// The text's leading whole number (an optional sign and the digits after it), held at the ends of the
// 64-bit range when it is longer; nothing when the text starts with no number.
std::optional<qint64> leadingWholeNumber(const QString& text);
// "Default Skip Lock (Seconds)": no number means 0; from 0 up to what the record holds.
SettingsNumber skipLockToStore(const QString& text);
// A number from `minimum` to `maximum`, one outside them held at the nearer end; no number means `whenNone`.
SettingsNumber rangedNumberToStore(const QString& text, int minimum, int maximum, int whenNone);
// "Idle Threshold (Minutes)": no number, or 0, means the default 5; from 1 to 60.
SettingsNumber idleThresholdToStore(const QString& text);
// "Postpone limit": from 0 to 5, no number the default 2.
SettingsNumber postponeLimitToStore(const QString& text);
// "Longest hold", in minutes: from 15 to 240, no number the default 60.
SettingsNumber longestHoldToStore(const QString& text);
