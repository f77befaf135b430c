// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <functional>
#include <optional>

class QObject;

// How long the user has left the keyboard and mouse alone, anywhere on the desktop.
class SystemIdleTime
{
public:
    // Milliseconds since the last input, or nothing when the desktop cannot tell.
    using AnswerHandler = std::function<void(std::optional<quint32> idleMs)>;

    virtual ~SystemIdleTime() = default;
    // Answers once, at once or later from the event loop; the answer is dropped when `receiver` is gone by then.
    virtual void query(const QObject* receiver, AnswerHandler onAnswer) = 0;
};
