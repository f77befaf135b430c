// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The token a launcher gives a start of Restova so that the window it brings up may take focus from the
// program the user was in. A later start passes its token on to the copy that runs.
namespace ActivationToken {
inline constexpr qsizetype maxBytes = 256;

// The token of this start: Wayland's XDG_ACTIVATION_TOKEN, else X11's DESKTOP_STARTUP_ID; empty without either.
QByteArray fromEnvironment();

// Whether `token` may be handed to the desktop: up to maxBytes of printable ASCII without spaces.
bool isWellFormed(QByteArrayView token);
} // namespace ActivationToken
