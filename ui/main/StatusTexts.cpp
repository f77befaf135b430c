// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/StatusTexts.h"

#include "base/Clock.h"
#include "scheduler/StatusStore.h"
#include "ui/main/DashboardTexts.h"

StatusTexts::StatusTexts(QObject* parent) : QObject(parent) {}

void StatusTexts::follow(const Clock& clock, const StatusStore& status)
{
    m_clock = &clock;
    m_status = &status;
    for (const auto changed :
         {&StatusStore::remainingSecondsChanged, &StatusStore::nextBreakChanged, &StatusStore::isPausedChanged,
          &StatusStore::isIdleChanged, &StatusStore::activeBreakChanged})
        connect(m_status, changed, this, &StatusTexts::update);
    update();
}

void StatusTexts::update()
{
    const QString greeting = greetingAt(m_clock->nowMs());
    const QString countdown =
        m_status->isPaused() ? QStringLiteral("PAUSED") : formatCountdown(m_status->remainingSeconds());
    if (greeting != m_greeting) {
        m_greeting = greeting;
        emit greetingChanged();
    }
    if (countdown != m_countdown) {
        m_countdown = countdown;
        emit countdownChanged();
    }
}
