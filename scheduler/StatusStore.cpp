// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/StatusStore.h"

#include "base/Clock.h"

// Keeps the live status and signals its changes. Setters compare before they store, so repeating a
// value on every tick wakes no view. The value getters turn optionals and break records into
// QVariants for QML. Pausing and resuming both go through setPause. The clock is kept by reference
// and must outlive the store.
StatusStore::StatusStore(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

namespace {

template <typename T> QVariant valueOrUndefined(const std::optional<T>& value)
{
    // An invalid QVariant reaches QML as undefined, so a missing number stays distinct from a real
    // 0.
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant recordOrUndefined(const std::optional<BreakDefinition>& record)
{
    return record ? QVariant(record->toJson()) : QVariant();
}

} // namespace

QVariant StatusStore::nextBreakValue() const
{
    return recordOrUndefined(m_nextBreak);
}

QVariant StatusStore::nextBreakAtValue() const
{
    return valueOrUndefined(m_nextBreakAt);
}

QVariant StatusStore::remainingSecondsValue() const
{
    return valueOrUndefined(m_remainingSeconds);
}

QVariant StatusStore::activeBreakValue() const
{
    return recordOrUndefined(m_activeBreak);
}

QVariant StatusStore::pauseExpirationValue() const
{
    return valueOrUndefined(m_pauseExpiration);
}

void StatusStore::setNextBreak(const std::optional<BreakDefinition>& next, std::optional<qint64> at)
{
    // Break and time share one signal: the same break moved to another time still has to be
    // announced.
    if (next == m_nextBreak && at == m_nextBreakAt)
        return;
    m_nextBreak = next;
    m_nextBreakAt = at;
    emit nextBreakChanged();
}

void StatusStore::setRemainingSeconds(std::optional<double> seconds)
{
    if (seconds == m_remainingSeconds)
        return;
    m_remainingSeconds = seconds;
    emit remainingSecondsChanged();
}

void StatusStore::setActiveBreak(const std::optional<BreakDefinition>& active)
{
    if (active == m_activeBreak)
        return;
    m_activeBreak = active;
    emit activeBreakChanged();
}

void StatusStore::setIdle(bool idle)
{
    if (idle == m_isIdle)
        return;
    m_isIdle = idle;
    emit isIdleChanged();
}

void StatusStore::setPostponeAllowed(bool allowed)
{
    if (allowed == m_postponeAllowed)
        return;
    m_postponeAllowed = allowed;
    emit postponeAllowedChanged();
}

void StatusStore::pauseScheduler(int seconds)
{
    // Widened before multiplying, as an int product would overflow beyond 2,147,483 seconds. A
    // negative count, like 0, sets no expiration.
    setPause(true, seconds > 0 ? std::optional<qint64>(m_clock.nowMs() + qint64(seconds) * 1000) : std::nullopt);
}

void StatusStore::resumeScheduler()
{
    setPause(false, std::nullopt);
}

void StatusStore::setPause(bool paused, std::optional<qint64> expiration)
{
    // Both comparisons come before the assignments, and both assignments before the signals, so a
    // slot on isPausedChanged already reads the matching expiration. Pausing again with another
    // end signals only the expiration.
    const bool pausedChanged = paused != m_isPaused;
    const bool expirationChanged = expiration != m_pauseExpiration;
    m_isPaused = paused;
    m_pauseExpiration = expiration;
    if (pausedChanged)
        emit isPausedChanged();
    if (expirationChanged)
        emit pauseExpirationChanged();
}
