// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/HistoryDeletion.h"

#include "ui/InterfaceLog.h"

void HistoryDeletion::deleteHistory()
{
    if (!m_history) {
        qCWarning(lcInterface, "No history runs in this window; nothing was deleted");
        return;
    }
    // The history says itself how it went.
    m_history->deleteHistory(nullptr, {});
}
