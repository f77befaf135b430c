// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NoticeAction.h"

#include <QString>

#include <functional>

// Desktop notifications: a title, a body and, where the desktop offers them, action buttons.
class Notices
{
public:
    using FailureHandler = std::function<void(const QString& error)>;

    virtual ~Notices() = default;
    // Returns at once; a failure reaches `onFailure` later, a pressed action `onAction`, on the interface thread.
    virtual void show(const QString& title, const QString& body, FailureHandler onFailure,
                      const NoticeActions& actions = {}, NoticeActionHandler onAction = {}) = 0;
};
