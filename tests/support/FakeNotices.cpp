// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeNotices.h"
#include "NoticeActionPress.h"

// Logs each notice and keeps only the latest action handler, which pressAction() pairs with the
// newest notice. While an error is set, show() queues the failure with its own copy of the text.
void FakeNotices::show(const QString& title, const QString& body, FailureHandler onFailure,
                       const NoticeActions& actions, NoticeActionHandler onAction)
{
    m_shown << Notice{title, body, actions};
    m_lastActionHandler = std::move(onAction);
    if (!m_error.isEmpty() && onFailure)
        QMetaObject::invokeMethod(
            this, [onFailure = std::move(onFailure), error = m_error] { onFailure(error); }, Qt::QueuedConnection);
}

bool FakeNotices::pressAction(const QString& key)
{
    return !m_shown.isEmpty() && pressNoticeAction(m_shown.last().actions, m_lastActionHandler, key);
}
