// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The per-user objects that keep Restova to one copy: the lock a copy holds while it runs, and the
// channel on which a later start hands itself over to that copy. Both are named after the
// application identifier.
namespace InstanceChannel {
// Room enough for a working directory and a few arguments; a running copy reads no more than this.
inline constexpr qsizetype maxMessageBytes = 4096;

QString lockFilePath();
QString serverName();
} // namespace InstanceChannel
