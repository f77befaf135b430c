// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogCapture.h"

namespace {
// Appends messages to the active capture and then hands them to the handler installed before. Qt's
// handler is a plain function without user data, so these globals lead it to the capture; they
// have room for one capture at a time.
LogCapture* active = nullptr;
QtMessageHandler passOn = nullptr;
} // namespace

LogCapture::LogCapture()
{
    active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
    passOn = m_previous;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    active = nullptr;
}

bool LogCapture::contains(const QRegularExpression& pattern) const
{
    return count(pattern) > 0;
}

qsizetype LogCapture::count(const QRegularExpression& pattern) const
{
    // Messages may be logged from other threads while the lines are searched.
    const QMutexLocker lock(&m_mutex);
    return m_lines.filter(pattern).size();
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (active) {
        const QMutexLocker lock(&active->m_mutex);
        active->m_lines << message;
    }
    if (passOn)
        passOn(type, context, message);
}
