// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/DesktopMoment.h"

// A desktop moment the test sets. Lock and sleep changes are announced as the desktop would; full-screen
// windows and calls are seen only while watched, as on a real desktop.
class FakeDesktopMoment final : public DesktopMoment
{
    Q_OBJECT

public:
    using DesktopMoment::DesktopMoment;

    void watchSession() override { m_watchingSession = true; }
    void watchDoNotDisturb(bool on) override { m_watchingDoNotDisturb = on; }
    bool isSessionLocked() const override { return m_locked; }
    std::optional<QRect> fullscreenWindow() const override
    {
        return m_watchingDoNotDisturb ? m_fullscreenWindow : std::nullopt;
    }
    bool isCallRunning() const override { return m_watchingDoNotDisturb && m_callRunning; }

    void setLocked(bool locked)
    {
        m_locked = locked;
        emit sessionLockChanged(locked);
    }
    void setAsleep(bool asleep) { emit sleepChanged(asleep); }
    void setFullscreenWindow(const std::optional<QRect>& frame) { m_fullscreenWindow = frame; }
    void setCallRunning(bool running) { m_callRunning = running; }
    bool isWatchingSession() const { return m_watchingSession; }
    bool isWatchingDoNotDisturb() const { return m_watchingDoNotDisturb; }

private:
    bool m_watchingSession = false;
    bool m_watchingDoNotDisturb = false;
    bool m_locked = false;
    std::optional<QRect> m_fullscreenWindow;
    bool m_callRunning = false;
};
