// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/break/BreakCountdown.h"

#include "base/Clock.h"
#include "base/Moments.h"
#include "model/SettingsStore.h"
#include "ui/BreakListModel.h"
#include "ui/InterfaceLog.h"

#include <QDebug>

#include <cmath>

namespace {

// Counts a break down against the clock. start() settles the setup and total length and starts the
// timer; at each tick update() works out the time left anew, so late ticks do not add up to an
// error. Seconds are rounded up: 1 ms left still counts as 1, and 0 comes only at the end time.
// The window's closing is only requested, by signal.
qint64 ceilSeconds(qint64 ms)
{
    return static_cast<qint64>(std::ceil(static_cast<double>(ms) / 1000.0));
}

} // namespace

BreakCountdown::BreakCountdown(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(updateIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &BreakCountdown::update);
}

void BreakCountdown::start(const Clock& clock, const BreakListModel& breaks, const SettingsStore& settings,
                           const QString& pageAddress)
{
    m_clock = &clock;
    m_breaks = &breaks;
    m_settings = &settings;
    m_parameters = BreakPage::fromAddress(pageAddress);
    m_setup = currentSetup();
    emit setupChanged();

    // m_clock is already set here, so handleKey() works even though no timer runs.
    if (!m_parameters.startTime || !m_parameters.endTime) {
        qCWarning(lcInterface, "The break window has no start or end time: it counts nothing and stays until skipped");
        return;
    }
    m_totalSeconds = ceilSeconds(Moments::between(*m_parameters.startTime, *m_parameters.endTime));
    m_timer.start();
}

void BreakCountdown::update()
{
    if (!m_timer.isActive())
        return;
    const qint64 now = m_clock->nowMs();
    const qint64 left = ceilSeconds(Moments::between(now, *m_parameters.endTime));
    if (left <= 0) {
        // Stopped before the signal, so later calls to update() return early and do not ask again.
        m_timer.stop();
        emit closeRequested();
        return;
    }
    if (left != m_remaining) {
        m_remaining = left;
        emit remainingChanged();
    }
    const qint64 skipLeft = std::max<qint64>(0, ceilSeconds(Moments::between(now, m_setup.skipAllowedAt)));
    if (skipLeft != m_skipRemaining) {
        m_skipRemaining = skipLeft;
        emit skipRemainingChanged();
    }
    if (!m_counting) {
        // Set last, after the first values, so a screen drawn on this signal shows real ones.
        m_counting = true;
        emit countingChanged();
    }
}

bool BreakCountdown::handleKey(int key)
{
    if (!m_clock)
        return false;
    const qint64 skipAllowedAt = currentSetup().skipAllowedAt;
    const bool closingKey = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!closingKey || m_clock->nowMs() < skipAllowedAt)
        return false;
    emit closeRequested();
    return true;
}

QString BreakCountdown::timeText() const
{
    // 125 seconds give 02:05; minutes are not split into hours, so 3700 give 61:40.
    return QStringLiteral("%1:%2")
        .arg(m_remaining / 60, 2, 10, QLatin1Char('0'))
        .arg(m_remaining % 60, 2, 10, QLatin1Char('0'));
}

double BreakCountdown::progress() const
{
    if (m_totalSeconds <= 0)
        return 0;
    // 75 of 300 seconds left give 75 percent; 330 left, with the clock before the start, would
    // give -10 and is clamped to 0.
    return std::clamp(100.0 - 100.0 * static_cast<double>(m_remaining) / static_cast<double>(m_totalSeconds), 0.0,
                      100.0);
}

QString BreakCountdown::skipText() const
{
    return QStringLiteral("Skip in %1s").arg(m_skipRemaining);
}

BreakScreenSetup BreakCountdown::currentSetup() const
{
    return BreakScreenSetup::from(m_parameters, m_breaks->breaks(), m_settings->settings().defaultSkipLockDuration);
}
