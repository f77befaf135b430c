// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>

class QWindow;

// What an X11 window manager is told and asked about a window's activation, on Qt's own connection. Every call
// fails, logged, when Qt has no X display.
namespace X11WindowActivation {
// Gives `window` the startup id of a launch (X11 startup notification). Window managers that follow it, mutter
// and KWin among them, activate a mapped window whose id changes to that of a launch still pending, with the
// time of that launch.
bool setStartupId(QWindow& window, const QByteArray& startupId);

// Tells whoever shows the launch's progress (the window manager, a launcher) that the launch with `startupId` is
// over, so its busy pointer stops at once rather than at a timeout. Sent after setStartupId, so that the window
// manager has read the id by then.
bool endStartup(QWindow& window, const QByteArray& startupId);

// Whether the window manager holds `window` active; nothing when it does not say. Qt's own answer cannot be
// trusted once the window has asked to be activated: Qt takes its own request for the activation itself.
std::optional<bool> isActive(const QWindow& window);

// Asks the window manager to mark `window` as demanding attention; it clears the mark when the window is activated.
bool demandAttention(QWindow& window);
} // namespace X11WindowActivation
