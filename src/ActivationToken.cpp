// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/ActivationToken.h"

#include <QtGlobal>

#include <algorithm>

// Takes the launcher's token from the environment and checks the form of tokens. A variable that
// is set but empty counts as unset, and fromEnvironment does not check what it returns.
QByteArray ActivationToken::fromEnvironment()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}

bool ActivationToken::isWellFormed(QByteArrayView token)
{
    // The range '!' to '~' also shuts out NUL and the mark that frame the token in a hand-over
    // message. Bytes from 0x80 up fail whether char is signed or not.
    return !token.isEmpty() && token.size() <= maxBytes &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < '\x7f'; });
}
