// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// A later start's side of the hand-over to the copy that runs.
namespace HandOver {
// Sends `message` (see HandOverMessage) to the listener at `serverName`. The running copy may have taken the lock
// but not be listening yet, so connecting is retried for up to `patience`. False when no listener answered.
bool send(const QString& serverName, const QByteArray& message, std::chrono::milliseconds patience);
} // namespace HandOver
