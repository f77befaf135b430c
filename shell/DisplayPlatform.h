// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// Which of Qt's display platforms the program runs on. In a Wayland session with Xwayland it runs as an X11
// program: there a break window can stay above every other window and be placed on its monitor, which no
// Wayland protocol that GNOME and KDE share lets a program ask for.
namespace DisplayPlatform {
struct Session
{
    QByteArray chosenByUser; // QT_QPA_PLATFORM
    QByteArray sessionType;  // XDG_SESSION_TYPE
    QByteArray waylandDisplay;
    QByteArray x11Display;
};

// The platform for `session`; empty leaves Qt's own choice.
QByteArray choose(const Session& session);

// Reads this process's session and sets the platform. Call before the application exists.
void apply();
} // namespace DisplayPlatform
