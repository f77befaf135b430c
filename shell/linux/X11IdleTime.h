// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleTimeSource.h"

typedef struct _XDisplay Display;

// The idle counter of the X server's screen saver extension.
class X11IdleTime final : public IdleTimeSource
{
public:
    // Nothing when there is no X display or it does not answer.
    static std::unique_ptr<X11IdleTime> connect();
    ~X11IdleTime() override;

    std::uint32_t idleMs() override;

private:
    explicit X11IdleTime(Display* display);
    bool query(std::uint32_t* idleMs) const;

    Display* m_display;
};
