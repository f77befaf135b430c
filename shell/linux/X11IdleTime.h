// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/IdleTimeSource.h"

typedef struct _XDisplay Display;

// The idle counter of the X server's screen saver extension: a local question, answered at once.
class X11IdleTime final : public IdleTimeSource
{
public:
    // Nothing when there is no X display or it does not answer.
    static std::unique_ptr<X11IdleTime> connect();
    ~X11IdleTime() override;

    void queryIdleMs(Answer onAnswer) override;

private:
    explicit X11IdleTime(Display* display);
    std::optional<std::uint32_t> query() const;

    Display* m_display;
};
