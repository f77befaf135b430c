// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DisplayPlatform.h"

#include "shell/ShellLog.h"

#include <QtGlobal>

QByteArray DisplayPlatform::choose(const Session& session)
{
    if (!session.chosenByUser.isEmpty())
        return {};
    const bool wayland = session.sessionType == "wayland" || !session.waylandDisplay.isEmpty();
    if (!wayland)
        return {};
    // Qt goes on to the next platform when one cannot start, e.g. when Xwayland turns the program away.
    return session.x11Display.isEmpty() ? QByteArrayLiteral("wayland") : QByteArrayLiteral("xcb;wayland");
}

void DisplayPlatform::apply()
{
#ifdef Q_OS_LINUX
    const QByteArray platform = choose(
        {qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"), qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY")});
    if (platform.isEmpty())
        return;
    qputenv("QT_QPA_PLATFORM", platform);
    qCInfo(lcShell, "Wayland session: windows are shown through %s",
           platform == "wayland" ? "Wayland, without Xwayland" : "Xwayland");
#endif
}
