// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <optional>

// The texts the statistics page shows of the history's summary.

// Whole minutes of break, cut down: "0", "<1" for some seconds short of a minute, "12", "1,250".
QString minutesText(qint64 seconds);
// A share of due breaks taken as a whole percent, "—" when nothing was due. A share short of all, or above none,
// never reads as 100 % or 0 %.
QString percentText(std::optional<double> share);
// How long a break was shown before its skip, "0:42", "12:05" or "1:02:03"; "—" when never skipped.
QString averageText(std::optional<qint64> seconds);
// "0 days", "1 day", "12 days".
QString streakText(int days);
// Under a bar of the week's chart: the weekday, "Mon".
QString weekdayLabel(const QDate& day);
// Under a bar of the month's chart: "3 Mar".
QString monthDayLabel(const QDate& day);
// What a bar says to a screen reader: "Tuesday 3 March: 4 taken, 1 skipped".
QString dayDescription(const QDate& day, int taken, int skipped);
// The file an export suggests, e.g. "restova-history-2026-03-02.csv".
QString exportFileName(const QDate& day);
// The line under the export button once the file is written: "Exported to restova-history-2026-03-02.csv".
QString exportedText(const QString& path);
