// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/X11StartupId.h"

#include "shell/ShellLog.h"

#include <QGuiApplication>
#include <QWindow>

#include <X11/Xlib.h>

// Writes the startup id as a UTF-8 property on the window, replacing any earlier one, through the
// display Qt holds. Without that display it logs and returns false; true means the request was
// sent, not that a window manager acted on it.
bool setX11StartupId(QWindow& window, const QByteArray& startupId)
{
    // Qt's own connection, so the change reaches the server after the mapping Qt has asked for.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) {
        qCWarning(lcShell, "There is no X display to give the window %s its startup id",
                  qUtf8Printable(window.title()));
        return false;
    }
    const Atom property = XInternAtom(display, "_NET_STARTUP_ID", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window.winId(), property, utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(startupId.constData()), int(startupId.size()));
    // The property change has no reply to wait for, so it could otherwise linger in Xlib's buffer.
    XFlush(display);
    return true;
}
