// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeNotices.h"

void FakeNotices::show(const QString& title, const QString& body, FailureHandler onFailure)
{
    m_shown << Notice{title, body};
    if (!m_error.isEmpty() && onFailure)
        QMetaObject::invokeMethod(
            this, [onFailure = std::move(onFailure), error = m_error] { onFailure(error); }, Qt::QueuedConnection);
}
