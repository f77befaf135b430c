// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/FullscreenWatcher.h"

#include <cstdint>

class QSocketNotifier;
struct xcb_connection_t;

// Follows the window manager's active window and that window's state on an X connection of its own, woken by the
// connection's socket. XCB rather than Xlib: a window that vanishes answers with an error on its request alone,
// where Xlib would go through the process-wide error handler that Qt keeps too.
class X11FullscreenWatcher final : public FullscreenWatcher
{
    Q_OBJECT

public:
    X11FullscreenWatcher();
    ~X11FullscreenWatcher() override;

    void start() override;
    void stop() override;
    std::optional<QRect> fullscreenWindow() const override { return m_frame; }

private:
    using Window = std::uint32_t;
    using Atom = std::uint32_t;

    void readEvents();
    void follow(Window window);
    void update();
    std::optional<QRect> frameOf(Window window) const;
    void closeConnection();
    void report(const std::optional<QRect>& frame);

    xcb_connection_t* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    Window m_root = 0;
    Window m_active = 0;
    Atom m_activeWindowAtom = 0;
    Atom m_stateAtom = 0;
    Atom m_fullscreenAtom = 0;
    Atom m_pidAtom = 0;
    std::optional<QRect> m_frame;
};
