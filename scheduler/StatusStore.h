// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/BreakDefinition.h"

#include <QObject>
#include <QVariant>

#include <optional>

class Clock;

// The scheduler's live status, the one every view shows and changes. Held in memory only, so a
// restart always begins unpaused and not idle. Signals fire only on real changes.
class StatusStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isIdle READ isIdle NOTIFY isIdleChanged)
    // For the views: a break is a record object, a missing value is undefined.
    Q_PROPERTY(QVariant nextBreak READ nextBreakValue NOTIFY nextBreakChanged)
    Q_PROPERTY(QVariant nextBreakAt READ nextBreakAtValue NOTIFY nextBreakChanged)
    Q_PROPERTY(QVariant remainingSeconds READ remainingSecondsValue NOTIFY remainingSecondsChanged)
    Q_PROPERTY(QVariant activeBreak READ activeBreakValue NOTIFY activeBreakChanged)
    Q_PROPERTY(QVariant pauseExpiration READ pauseExpirationValue NOTIFY pauseExpirationChanged)
    // The next break may be put off now: nothing runs, nothing is paused, and it has postpones left.
    Q_PROPERTY(bool postponeAllowed READ postponeAllowed NOTIFY postponeAllowedChanged)

public:
    explicit StatusStore(const Clock& clock, QObject* parent = nullptr);

    const std::optional<BreakDefinition>& nextBreak() const { return m_nextBreak; }
    std::optional<qint64> nextBreakAt() const { return m_nextBreakAt; }
    std::optional<double> remainingSeconds() const { return m_remainingSeconds; }
    const std::optional<BreakDefinition>& activeBreak() const { return m_activeBreak; }
    bool isPaused() const { return m_isPaused; }
    bool isIdle() const { return m_isIdle; }
    std::optional<qint64> pauseExpiration() const { return m_pauseExpiration; }
    bool postponeAllowed() const { return m_postponeAllowed; }

    QVariant nextBreakValue() const;
    QVariant nextBreakAtValue() const;
    QVariant remainingSecondsValue() const;
    QVariant activeBreakValue() const;
    QVariant pauseExpirationValue() const;

    void setNextBreak(const std::optional<BreakDefinition>& next, std::optional<qint64> at);
    void setRemainingSeconds(std::optional<double> seconds);
    void setActiveBreak(const std::optional<BreakDefinition>& active);
    void setIdle(bool idle);
    void setPostponeAllowed(bool allowed);
    // Without seconds (or with 0) the pause lasts until resumed.
    Q_INVOKABLE void pauseScheduler(int seconds = 0);
    Q_INVOKABLE void resumeScheduler();

signals:
    void nextBreakChanged();
    void remainingSecondsChanged();
    void activeBreakChanged();
    void isPausedChanged();
    void isIdleChanged();
    void pauseExpirationChanged();
    void postponeAllowedChanged();

private:
    void setPause(bool paused, std::optional<qint64> expiration);

    const Clock& m_clock;
    std::optional<BreakDefinition> m_nextBreak;
    std::optional<qint64> m_nextBreakAt;
    std::optional<double> m_remainingSeconds;
    std::optional<BreakDefinition> m_activeBreak;
    bool m_isPaused = false;
    bool m_isIdle = false;
    std::optional<qint64> m_pauseExpiration;
    bool m_postponeAllowed = false;
};
