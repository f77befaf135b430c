// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/DesktopMoment.h"

class DesktopShell;

// The session's lock, sleep, full-screen windows and calls, as the shell tells them.
class ShellDesktopMoment final : public DesktopMoment
{
    Q_OBJECT

public:
    explicit ShellDesktopMoment(DesktopShell& shell, QObject* parent = nullptr);

    void watchSession() override;
    void watchDoNotDisturb(bool on) override;
    bool isSessionLocked() const override;
    std::optional<QRect> fullscreenWindow() const override;
    bool isCallRunning() const override;

private:
    DesktopShell& m_shell;
};
