// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/IdleMonitor.h"

#include "base/Clock.h"
#include "model/SettingsStore.h"
#include "scheduler/StatusStore.h"
#include "scheduler/SystemIdleTime.h"

#include <QEvent>

// Polls on a timer and writes an idle verdict to the status store. Each poll runs from
// checkIdleStatus through the desktop's query to applyIdleTime and setIdle. When the answer holds
// no time, the last input seen by the event filter decides instead, counted from construction
// until there is some. An activity source set before init is only remembered, and init then
// installs the filter on it and starts the timer.
IdleMonitor::IdleMonitor(const Clock& clock, const SettingsStore& settings, StatusStore& status,
                         SystemIdleTime& systemIdleTime, QObject* parent)
    : QObject(parent), m_clock(clock), m_settings(settings), m_status(status), m_systemIdleTime(systemIdleTime),
      m_lastActivityFallback(clock.nowMs())
{
    m_checkInterval.setInterval(checkIntervalMs);
    // Precise like the scheduler's tick, which it starts beside: every poll then shares a tick's wake-up.
    m_checkInterval.setTimerType(Qt::PreciseTimer);
    connect(&m_checkInterval, &QTimer::timeout, this, &IdleMonitor::checkIdleStatus);
}

void IdleMonitor::setActivitySource(QObject* window)
{
    if (m_activitySource)
        m_activitySource->removeEventFilter(this);
    m_activitySource = window;
    if (m_activitySource && m_checkInterval.isActive())
        m_activitySource->installEventFilter(this);
}

void IdleMonitor::init()
{
    if (m_activitySource)
        m_activitySource->installEventFilter(this);
    m_checkInterval.start();
}

void IdleMonitor::stop()
{
    m_checkInterval.stop();
}

void IdleMonitor::checkIdleStatus()
{
    if (!m_settings.settings().idleEnabled) {
        // Switching the idle check off also ends a spell already under way, which would otherwise
        // stay in the status.
        setIdle(false, m_clock.nowMs());
        return;
    }
    m_systemIdleTime.query(this, [this](std::optional<quint32> idleMs) { applyIdleTime(idleMs); });
}

void IdleMonitor::applyIdleTime(std::optional<quint32> idleMs)
{
    // Read again: the settings may have changed while the desktop was answering.
    const AppSettings& settings = m_settings.settings();
    if (!settings.idleEnabled)
        return;
    const qint64 thresholdMs = qint64(settings.idleThresholdMinutes) * 60'000;
    const qint64 now = m_clock.nowMs();
    if (idleMs) {
        m_usingFallback = false;
        // The spell is dated back to the last input, not to the poll that noticed it: with a
        // threshold of 5 minutes (300000 ms), an answer of 320000 means idle since 320 seconds
        // ago.
        setIdle(*idleMs >= thresholdMs, now - qint64(*idleMs));
        return;
    }
    m_usingFallback = true;
    setIdle(now - m_lastActivityFallback >= thresholdMs, m_lastActivityFallback);
}

// Repeated idle verdicts keep the first start, so the beginning of a spell does not shift from
// poll to poll.
void IdleMonitor::setIdle(bool idle, qint64 lastInput)
{
    // Known before the status tells anyone.
    if (!idle)
        m_idleSince.reset();
    else if (!m_idleSince)
        m_idleSince = lastInput;
    m_status.setIdle(idle);
}

void IdleMonitor::noteActivity()
{
    m_lastActivityFallback = m_clock.nowMs();
    // Ends the spell at once instead of at the next poll, but only in fallback mode; otherwise the
    // desktop's own answer decides.
    if (m_usingFallback && m_status.isIdle())
        setIdle(false, m_lastActivityFallback);
}

bool IdleMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        noteActivity();
        break;
    default:
        break;
    }
    // The base filter returns false, so the watched window still receives the event.
    return QObject::eventFilter(watched, event);
}
