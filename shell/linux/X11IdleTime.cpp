// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/X11IdleTime.h"

#include "shell/ShellLog.h"

#include <QtGlobal>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <limits>

// Asks the X server how long the user has been idle, over a connection that each source owns and
// closes. Connecting includes a trial query, so a source is handed out only after it has answered
// once; later queries take the same path and log a failure.
std::unique_ptr<X11IdleTime> X11IdleTime::connect()
{
    // A connection of our own rather than Qt's: a reply on Qt's would also wake its event reader thread.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    // Owns the display from here on, so the early return below closes it too.
    std::unique_ptr<X11IdleTime> source(new X11IdleTime(display));

    int eventBase = 0;
    int errorBase = 0;
    if (!XScreenSaverQueryExtension(source->m_display, &eventBase, &errorBase) || !source->query())
        return nullptr;
    return source;
}

X11IdleTime::X11IdleTime(Display* display) : m_display(display) {}

X11IdleTime::~X11IdleTime()
{
    XCloseDisplay(m_display);
}

void X11IdleTime::queryIdleMs(Answer onAnswer)
{
    const auto idle = query();
    if (!idle)
        qCWarning(lcShell, "The X11 screen saver extension did not report the idle time");
    onAnswer(idle);
}

std::optional<std::uint32_t> X11IdleTime::query() const
{
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return std::nullopt;
    std::optional<std::uint32_t> idle;
    // Capped rather than wrapped: where long has 64 bits, 5,000,000,000 ms becomes 4,294,967,295,
    // not 705,032,704.
    if (XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info) != 0)
        idle =
            static_cast<std::uint32_t>(std::min<unsigned long>(info->idle, std::numeric_limits<std::uint32_t>::max()));
    XFree(info);
    return idle;
}
