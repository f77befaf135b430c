// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/IdleTimeSource.h"

#include "shell/linux/DBusIdleTime.h"
#include "shell/linux/X11IdleTime.h"

#include <QtGlobal>

namespace {

bool isWaylandSession()
{
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

std::unique_ptr<IdleTimeSource> createSystemIdleTimeSource()
{
    // Under Wayland any X display is XWayland's, which sees only the input given to X programs.
    if (!isWaylandSession()) {
        if (auto x11 = X11IdleTime::connect()) {
            qInfo("Idle time comes from the X11 screen saver extension");
            return x11;
        }
    }
    for (DBusIdleTime::Service service : {DBusIdleTime::mutterIdleMonitor(), DBusIdleTime::freedesktopScreenSaver()}) {
        auto source = std::make_unique<DBusIdleTime>(std::move(service));
        if (source->query()) {
            qInfo("Idle time comes from %s", qUtf8Printable(source->service().name));
            return source;
        }
    }
    qInfo("The desktop offers no idle time");
    return nullptr;
}
