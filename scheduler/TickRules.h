// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AppSettings.h"
#include "model/BreakDefinition.h"
#include "scheduler/ScheduleState.h"

#include <QVarLengthArray>

#include <optional>
#include <utility>
#include <variant>

// What one scheduler tick does, decided from what it reads: the new state and what to do, in order. The
// scheduler carries the effects out; the state changes they stand for are already in the new state.
namespace TickRules {

inline constexpr qint64 tickIntervalMs = 1000;
inline constexpr qint64 idlePostponeMs = 60'000;
inline constexpr int noticeSeconds = 120;
// A held break waits this long at a time.
inline constexpr qint64 holdStepMs = 60'000;

// Why a due break may not open now: no window over a lock screen, and do not disturb.
enum class HoldReason { Locked, FullscreenApp, Call };

// What the tick reads, all taken at its start.
struct TickInput
{
    qint64 now = 0;
    // The live status. The next break is the status's own, only read while deciding.
    const BreakDefinition* nextBreak = nullptr;
    std::optional<qint64> nextBreakAt;
    bool isPaused = false;
    std::optional<qint64> pauseExpiration;
    bool isIdle = false;
    // The previous break's windows are still going away; new ones must wait for them.
    bool windowsClosing = false;
    // The break (id, trigger time) the two-minute notice was last sent for, if any.
    const std::pair<QString, qint64>* noticeSentFor = nullptr;
    // What holds a due break back at this moment, if anything.
    std::optional<HoldReason> holdReason;
    // Since when the next break has been held, if it has.
    std::optional<qint64> heldSince;
};

namespace Effect {
// A recorded break is running, but its windows are gone.
struct ReportMissingWindows
{
    bool operator==(const ReportMissingWindows&) const = default;
};
// Open the running break's windows again, with its recorded times.
struct Respawn
{
    BreakDefinition breakDefinition;
    bool operator==(const Respawn&) const = default;
};
// The recorded break is over, or its schedule is gone: it was dropped.
struct DropSession
{
    BreakSession session;
    bool operator==(const DropSession&) const = default;
};
struct ResumeExpiredPause
{
    bool operator==(const ResumeExpiredPause&) const = default;
};
// Every trigger time moved on by a tick, for a pause.
struct ShiftForPause
{
    bool operator==(const ShiftForPause&) const = default;
};
// The same, for a break due while the user is away under the "pause" behaviour.
struct HoldWhileIdle
{
    bool operator==(const HoldWhileIdle&) const = default;
};
// The due break moved a minute on, the user being away under the "postpone" behaviour.
struct Postpone
{
    QString breakId;
    QString name;
    bool operator==(const Postpone&) const = default;
};
// The due break waits a minute: the session is locked, or do not disturb holds it. `starts` on the first
// minute of the hold.
struct Hold
{
    QString breakId;
    QString name;
    HoldReason reason;
    bool starts = false;
    bool operator==(const Hold&) const = default;
};
// Do not disturb held the break as long as it may: it comes now all the same.
struct HoldRanOut
{
    QString name;
    HoldReason reason;
    bool operator==(const HoldRanOut&) const = default;
};
struct PlaceNextBreak
{
    bool operator==(const PlaceNextBreak&) const = default;
};
struct SendNotice
{
    QString breakId;
    qint64 at = 0;
    QString name;
    bool operator==(const SendNotice&) const = default;
};
struct CountDown
{
    double remainingSeconds = 0;
    bool operator==(const CountDown&) const = default;
};
// The break is recorded as running and its next time placed; cue, windows and status follow.
struct StartBreak
{
    BreakDefinition breakDefinition;
    bool operator==(const StartBreak&) const = default;
};
} // namespace Effect

using TickEffect =
    std::variant<Effect::ReportMissingWindows, Effect::Respawn, Effect::DropSession, Effect::ResumeExpiredPause,
                 Effect::ShiftForPause, Effect::HoldWhileIdle, Effect::Postpone, Effect::Hold, Effect::HoldRanOut,
                 Effect::PlaceNextBreak, Effect::SendNotice, Effect::CountDown, Effect::StartBreak>;

struct TickOutcome
{
    // The new state, when the tick changed it.
    std::optional<ScheduleState> state;
    // Held inline: a counting tick allocates nothing.
    QVarLengthArray<TickEffect, 4> effects;
};

// Not called while a break runs or its windows are being opened.
TickOutcome decideTick(const TickInput& input, const AppSettings& settings, const BreakList& breaks,
                       const ScheduleState& state);

} // namespace TickRules
