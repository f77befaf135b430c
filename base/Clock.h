// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// Every reader of the time asks a Clock, so tests can set the moment instead of waiting for it.
class Clock
{
public:
    virtual ~Clock() = default;
    // Wall-clock milliseconds since the Unix epoch.
    virtual qint64 nowMs() const = 0;
};

class SystemClock final : public Clock
{
public:
    qint64 nowMs() const override;
};
