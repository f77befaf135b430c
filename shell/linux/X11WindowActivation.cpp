// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/X11WindowActivation.h"

#include "shell/ShellLog.h"

#include <QGuiApplication>
#include <QWindow>

#include <algorithm>
#include <iterator>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// Qt's own connection, so that what is sent here reaches the server after the mapping Qt has asked for.
Display* qtDisplay(const QWindow& window)
{
    // Null when there is no application object yet or Qt runs on another platform than X11;
    // callers must check before using the display.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        qCWarning(lcShell, "There is no X display for the activation of the window %s", qUtf8Printable(window.title()));
    return display;
}
} // namespace

bool X11WindowActivation::setStartupId(QWindow& window, const QByteArray& startupId)
{
    Display* display = qtDisplay(window);
    if (!display)
        return false;
    XChangeProperty(display, window.winId(), XInternAtom(display, "_NET_STARTUP_ID", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(startupId.constData()), int(startupId.size()));
    // Pushes the change out now, so it is on its way before a later endStartup on the same
    // connection.
    XFlush(display);
    return true;
}

bool X11WindowActivation::endStartup(QWindow& window, const QByteArray& startupId)
{
    Display* display = qtDisplay(window);
    if (!display)
        return false;
    // The startup notification protocol: a NUL-ended text in chunks of 20 bytes, the first of its own type.
    QByteArray quoted = startupId;
    // Backslashes are doubled before quotes are escaped; the other way round, the backslashes
    // added for the quotes would be doubled too.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    const QByteArray message = "remove: ID=\"" + quoted + "\"" + '\0';
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.winId();
    event.xclient.format = 8;
    constexpr qsizetype chunk = sizeof(event.xclient.data.b);
    // An id of 10 plain characters makes 24 bytes with the text around it and the final NUL: one
    // event with 20 bytes, then one with 4.
    for (qsizetype sent = 0; sent < message.size(); sent += chunk) {
        event.xclient.message_type =
            XInternAtom(display, sent == 0 ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO", False);
        // Clears what the previous chunk left, so a short last chunk ends in zeros.
        std::fill(std::begin(event.xclient.data.b), std::end(event.xclient.data.b), '\0');
        std::copy_n(message.constData() + sent, std::min(chunk, message.size() - sent), event.xclient.data.b);
        // Goes to the root window, where those who follow launches listen with this mask; the
        // window in the event stays the same for all chunks and ties them together.
        XSendEvent(display, DefaultRootWindow(display), False, PropertyChangeMask, &event);
    }
    XFlush(display);
    return true;
}

std::optional<bool> X11WindowActivation::isActive(const QWindow& window)
{
    Display* display = qtDisplay(window);
    if (!display)
        return std::nullopt;
    // Stays None when the root window lacks the property, which leaves the answer empty. A
    // property that holds window 0, for no active window, answers false instead.
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<bool> active;
    if (XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &count, &remaining, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        // Format 32 comes as longs, whatever their size.
        active = *reinterpret_cast<const unsigned long*>(data) == window.winId();
    // Xlib may allocate data even when the checks above reject it, so it is freed apart from them.
    if (data)
        XFree(data);
    return active;
}

bool X11WindowActivation::demandAttention(QWindow& window)
{
    Display* display = qtDisplay(window);
    if (!display)
        return false;
    // A state change as window managers take it: add, the state, no second state, asked by an application.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.winId();
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_DEMANDS_ATTENTION", False));
    event.xclient.data.l[2] = 0;
    event.xclient.data.l[3] = 1;
    // Sent to the root window with the masks window managers select there, while the event itself
    // names the window meant. Changing the property directly would bypass the manager once the
    // window is mapped.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    return true;
}
