// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowActivation.h"

#include "shell/ShellLog.h"

#ifndef Q_OS_WIN
#include "shell/linux/X11WindowActivation.h"
#endif

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {
// Long enough for a desktop on the same machine to have answered the request.
constexpr int activationAnswerMs = 500;

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool isActive(const QWindow& window)
{
#ifndef Q_OS_WIN
    if (onX11())
        return X11WindowActivation::isActive(window).value_or(window.isActive());
#endif
    return window.isActive();
}

void askForAttention(QWindow& window)
{
#ifndef Q_OS_WIN
    // Qt would not: it holds the window active since it asked to activate it.
    if (onX11()) {
        X11WindowActivation::demandAttention(window);
        return;
    }
#endif
    window.alert(0);
}
} // namespace

void activateWithToken(QWindow& window, const QByteArray& token)
{
    const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
#ifndef Q_OS_WIN
    if (onX11() && X11WindowActivation::setStartupId(window, token))
        X11WindowActivation::endStartup(window, token);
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
        if (!window.isVisible() || isActive(window))
            return;
        qCInfo(lcShell, "The desktop did not give the window %s focus; it asks for attention instead",
               qUtf8Printable(window.title()));
        askForAttention(window);
    });
}
