// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// One thing that happened to a break, as the history keeps it: a break that opened and how it ended, or one
// that did not open (put off from its notice or the tray, taken as time away, held back for a stretch).
struct HistoryEvent
{
    enum class Kind { Break, Postponed, NaturalBreak, Held };
    // How a break that opened ended. A crash leaves the break to be restored at the next start; one whose end
    // passed while the program was not running, or whose windows could not be shown again, was interrupted.
    enum class Outcome { Completed, Skipped, Quit, Restored, Interrupted };
    // What put a break off (from the notice or the tray) or held it back (away under "postpone", the
    // session locked, a full-screen window, a call).
    enum class Reason { Notice, Tray, Idle, Locked, FullscreenApp, Call };

    Kind kind = Kind::Break;
    QString scheduleId;
    // The schedule's name at the time.
    QString scheduleName;
    bool quick = false;
    // A break's start; the moment of a postpone; the start of time away or of a hold. Milliseconds since the epoch.
    qint64 startedAt = 0;
    // A break's planned end; a postponed break's new time.
    std::optional<qint64> plannedEndAt;
    // A break's actual end; the return from time away; the end of a hold.
    std::optional<qint64> endedAt;
    std::optional<Outcome> outcome;
    std::optional<Reason> reason;
    // How long a break's windows were up; unknown for a break cut short by a crash.
    std::optional<qint64> secondsShown;
    // How many times a held break was moved on.
    int times = 1;

    bool operator==(const HistoryEvent&) const = default;

    // The stored words; an unknown word reads as nothing.
    static QString kindText(Kind kind);
    static std::optional<Kind> kindFrom(const QString& text);
    static QString outcomeText(Outcome outcome);
    static std::optional<Outcome> outcomeFrom(const QString& text);
    static QString reasonText(Reason reason);
    static std::optional<Reason> reasonFrom(const QString& text);
};

using HistoryEvents = QList<HistoryEvent>;

Q_DECLARE_METATYPE(HistoryEvent)
