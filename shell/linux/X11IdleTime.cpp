// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/X11IdleTime.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <algorithm>
#include <limits>

std::unique_ptr<X11IdleTime> X11IdleTime::connect()
{
    // Qt's own connection when it runs on X11; otherwise (offscreen, for one) a connection of our own, if any.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    std::unique_ptr<X11IdleTime> source;
    if (x11 && x11->display())
        source.reset(new X11IdleTime(x11->display(), false));
    else if (Display* display = XOpenDisplay(nullptr))
        source.reset(new X11IdleTime(display, true));
    else
        return nullptr;

    int eventBase = 0;
    int errorBase = 0;
    std::uint32_t idle = 0;
    if (!XScreenSaverQueryExtension(source->m_display, &eventBase, &errorBase) || !source->query(&idle))
        return nullptr;
    return source;
}

X11IdleTime::X11IdleTime(Display* display, bool ownsDisplay) : m_display(display), m_ownsDisplay(ownsDisplay) {}

X11IdleTime::~X11IdleTime()
{
    if (m_ownsDisplay)
        XCloseDisplay(m_display);
}

std::uint32_t X11IdleTime::idleMs()
{
    std::uint32_t idle = 0;
    if (!query(&idle))
        qWarning("The X11 screen saver extension did not report the idle time");
    return idle;
}

bool X11IdleTime::query(std::uint32_t* idleMs) const
{
    XScreenSaverInfo* info = XScreenSaverAllocInfo();
    if (!info)
        return false;
    const bool answered = XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), info) != 0;
    if (answered)
        *idleMs = static_cast<std::uint32_t>(
            std::min<unsigned long>(info->idle, std::numeric_limits<std::uint32_t>::max()));
    XFree(info);
    return answered;
}
