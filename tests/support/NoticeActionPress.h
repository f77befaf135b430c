// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NoticeAction.h"

// The user presses the action `key` of a notice that offered `offered`: false, and nothing runs, when it
// offered no such action.
inline bool pressNoticeAction(const NoticeActions& offered, const NoticeActionHandler& onAction, const QString& key)
{
    if (!onAction)
        return false;
    for (const NoticeAction& action : offered) {
        if (action.key == key) {
            onAction(key);
            return true;
        }
    }
    return false;
}
