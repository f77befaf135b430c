// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QWindow;

// Asks for focus for a shown window with a launcher's activation token, in the way of Qt's platform: on X11 (and
// Xwayland) as the window's startup id, on Wayland with Qt's own activation request.
void activateWithToken(QWindow& window, const QByteArray& token);

// Where the desktop has not given the window focus a moment from now, the window asks for the user's attention
// instead, until it is activated.
void askForAttentionUnlessActivated(QWindow& window);
