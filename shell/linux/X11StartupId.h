// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class QWindow;

// Gives `window` the startup id of a launch (X11 startup notification). Window managers that follow it, mutter
// and KWin among them, activate a mapped window whose id changes to that of a launch still pending, with the
// time of that launch. False, and logged, when Qt has no X display.
bool setX11StartupId(QWindow& window, const QByteArray& startupId);
