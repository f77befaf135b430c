// SPDX-License-Identifier: GPL-3.0-or-later
#include "XvfbDisplay.h"

#include <QtGlobal>

// Starts Xvfb, waits up to ten seconds for the display number on its standard output and sets
// DISPLAY from it; programs started by run() inherit that. If no number comes, m_display stays
// empty, isRunning() is false and DISPLAY is unchanged.
XvfbDisplay::XvfbDisplay()
{
    // -displayfd picks a free display and writes its number; -noreset keeps the server when clients leave.
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24")});
    if (!m_server.waitForReadyRead(10000)) {
        qWarning("Xvfb did not start: %s", qPrintable(m_server.errorString()));
        return;
    }
    // The server writes a bare number and a newline: "99\n" becomes ":99".
    m_display = ':' + m_server.readLine().trimmed();
    m_displayVariable.emplace("DISPLAY", m_display);
}

XvfbDisplay::~XvfbDisplay()
{
    m_displayVariable.reset();
    m_server.terminate();
    m_server.waitForFinished();
}

bool XvfbDisplay::run(const QString& program, const QStringList& arguments) const
{
    QProcess client;
    client.start(program, arguments);
    // A program that cannot start, runs past ten seconds, crashes or exits with a code other than
    // 0 counts as failed.
    return client.waitForFinished(10000) && client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
}
