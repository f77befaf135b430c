// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowActivation.h"

#include "shell/ShellLog.h"

#ifndef Q_OS_WIN
#include "shell/linux/X11StartupId.h"
#endif

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {
// Long enough for a desktop on the same machine to have answered the request.
constexpr int activationAnswerMs = 500;
} // namespace

void activateWithToken(QWindow& window, const QByteArray& token)
{
    const QString platform = QGuiApplication::platformName();
    const bool wayland = platform.startsWith(QLatin1String("wayland"));
#ifndef Q_OS_WIN
    if (platform == QLatin1String("xcb"))
        setX11StartupId(window, token);
#endif
    // Qt's Wayland plugin sends the activation request with the token it finds here.
    if (wayland)
        qputenv("XDG_ACTIVATION_TOKEN", token);
    window.raise();
    window.requestActivate();
    // Used up or of no use now: programs started later must not inherit it.
    if (wayland)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

void askForAttentionUnlessActivated(QWindow& window)
{
    QTimer::singleShot(activationAnswerMs, &window, [&window] {
        if (window.isActive() || !window.isVisible())
            return;
        qCInfo(lcShell, "The desktop did not give the window %s focus; it asks for attention instead",
               qUtf8Printable(window.title()));
        window.alert(0);
    });
}
