// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/TickRules.h"

#include "base/Moments.h"

#include <cmath>

namespace TickRules {

namespace {

// The state to change: a copy of the tick's, made at the first change.
ScheduleState& changedState(TickOutcome& outcome, const ScheduleState& state)
{
    if (!outcome.state)
        outcome.state = state;
    return *outcome.state;
}

void shiftAllTriggerTimes(ScheduleState& state, qint64 byMs)
{
    // All of them, those of disabled and deleted schedules too: a pause stops every countdown.
    for (auto it = state.nextTriggerTimes.begin(); it != state.nextTriggerTimes.end(); ++it)
        it.value() = Moments::later(it.value(), byMs);
}

// A running break whose windows are gone is opened again while its end lies ahead. Answers whether the tick
// ends here.
bool settleRunningBreak(const TickInput& input, const BreakList& breaks, const ScheduleState& state,
                        TickOutcome& outcome)
{
    const BreakSession& session = *state.activeBreakSession;
    if (input.now < session.endsAt) {
        if (input.windowsClosing)
            return true;
        outcome.effects.append(Effect::ReportMissingWindows{});
        if (const BreakDefinition* found = findBreakById(breaks, session.breakId)) {
            outcome.effects.append(Effect::Respawn{*found});
            return true;
        }
    }
    changedState(outcome, state).activeBreakSession.reset();
    outcome.effects.append(Effect::DropSession{session});
    return false;
}

void startBreak(const TickInput& input, const AppSettings& settings, const BreakDefinition& due,
                const ScheduleState& state, TickOutcome& outcome)
{
    ScheduleState& started = changedState(outcome, state);
    const int skipLockSeconds = due.skipAfterSeconds.value_or(settings.defaultSkipLockDuration);
    const qint64 endsAt = Moments::later(input.now, Moments::secondsInMs(due.durationSeconds));
    started.activeBreakSession =
        BreakSession{due.id, input.now, endsAt, Moments::later(input.now, Moments::secondsInMs(skipLockSeconds))};
    // Counted from this start, not from the end.
    started.nextTriggerTimes.insert(due.id, Moments::later(input.now, qint64(due.intervalMinutes) * 60'000));
    outcome.effects.append(Effect::StartBreak{due});
}

} // namespace

TickOutcome decideTick(const TickInput& input, const AppSettings& settings, const BreakList& breaks,
                       const ScheduleState& state)
{
    TickOutcome outcome;
    if (state.activeBreakSession && settleRunningBreak(input, breaks, state, outcome))
        return outcome;

    if (input.isPaused) {
        if (input.pauseExpiration && input.now >= *input.pauseExpiration) {
            outcome.effects.append(Effect::ResumeExpiredPause{});
        } else {
            shiftAllTriggerTimes(changedState(outcome, state), tickIntervalMs);
            outcome.effects.append(Effect::ShiftForPause{});
            outcome.effects.append(Effect::PlaceNextBreak{});
            return outcome;
        }
    }

    if (!input.nextBreak || !input.nextBreakAt) {
        outcome.effects.append(Effect::PlaceNextBreak{});
        return outcome;
    }
    const BreakDefinition& next = *input.nextBreak;
    const qint64 nextAt = *input.nextBreakAt;
    const double remaining = double(Moments::between(input.now, nextAt)) / 1000.0;

    const bool noticeSent =
        input.noticeSentFor && input.noticeSentFor->first == next.id && input.noticeSentFor->second == nextAt;
    // Nobody would read it: the break it announces is being held.
    if (std::floor(remaining) == noticeSeconds && !noticeSent && !input.holdReason)
        outcome.effects.append(Effect::SendNotice{next.id, nextAt, next.name});

    if (remaining > 0) {
        outcome.effects.append(Effect::CountDown{remaining});
        return outcome;
    }

    if (input.isIdle) {
        if (settings.idleBehavior.value() == IdleBehavior::Pause) {
            shiftAllTriggerTimes(changedState(outcome, state), tickIntervalMs);
            outcome.effects.append(Effect::HoldWhileIdle{});
            outcome.effects.append(Effect::PlaceNextBreak{});
            return outcome;
        }
        if (settings.idleBehavior.value() == IdleBehavior::Postpone) {
            changedState(outcome, state).nextTriggerTimes.insert(next.id, Moments::later(input.now, idlePostponeMs));
            outcome.effects.append(Effect::Postpone{next.id, next.name});
            outcome.effects.append(Effect::PlaceNextBreak{});
            return outcome;
        }
    }

    // The previous break's windows are still closing: their places are taken until they are gone.
    if (input.windowsClosing)
        return outcome;

    if (input.holdReason) {
        // A lock screen holds for as long as it stands; do not disturb gives way after the longest hold.
        const qint64 longestHoldMs = qint64(settings.longestHoldMinutes) * 60'000;
        const bool ranOut = *input.holdReason != HoldReason::Locked && input.heldSince &&
                            Moments::between(*input.heldSince, input.now) >= longestHoldMs;
        if (!ranOut) {
            changedState(outcome, state).nextTriggerTimes.insert(next.id, Moments::later(input.now, holdStepMs));
            outcome.effects.append(Effect::Hold{next.id, next.name, *input.holdReason, !input.heldSince});
            outcome.effects.append(Effect::PlaceNextBreak{});
            return outcome;
        }
        outcome.effects.append(Effect::HoldRanOut{next.name, *input.holdReason});
    }
    startBreak(input, settings, next, state, outcome);
    return outcome;
}

} // namespace TickRules
