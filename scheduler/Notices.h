// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// Desktop notifications: a title and a body, nothing else.
class Notices
{
public:
    using FailureHandler = std::function<void(const QString& error)>;

    virtual ~Notices() = default;
    // Returns at once; a failure reaches `onFailure` later, on the interface thread.
    virtual void show(const QString& title, const QString& body, FailureHandler onFailure) = 0;
};
