// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

class DesktopShell;

// What the running copy does when a later start hands over: the main window is shown, with the token the later
// start's launcher gave it, so the desktop lets it take focus, and then focused. Without a main window, nothing.
void answerHandOver(DesktopShell& shell, const QByteArray& activationToken);
