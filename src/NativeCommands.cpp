// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/NativeCommands.h"

#include "src/OrderlyExit.h"
#include "src/StartupLog.h"

#include <QDebug>

// Runs a native command by name and gives its outcome to a reply handler. Quitting and unknown
// names are answered before call returns, while the idle time is answered when the shell delivers
// it.
NativeCommands::NativeCommands(DesktopShell& shell) : m_shell(shell) {}

void NativeCommands::call(const QString& name, ReplyHandler onReply)
{
    if (!onReply)
        onReply = [](const NativeCommandReply&) {};
    if (name == QLatin1String(systemIdleTimeCommand)) {
        systemIdleTime([onReply = std::move(onReply)](std::optional<quint32> idleMs) {
            // An idle time the system could not give is reported as 0, still as a success.
            onReply({true, QVariant::fromValue(idleMs.value_or(0)), {}});
        });
        return;
    }
    if (name == QLatin1String(quitCommand)) {
        requestOrderlyExit();
        onReply({true, {}, {}});
        return;
    }
    const QString error = QStringLiteral("Unknown native command: %1").arg(name);
    qCWarning(lcStartup).noquote() << error;
    onReply({false, {}, error});
}

void NativeCommands::systemIdleTime(DesktopShell::IdleTimeHandler onAnswer)
{
    // The shell as the receiver: an answer never outlives it, and the handler needs nothing of this object.
    m_shell.querySystemIdleTime(&m_shell, std::move(onAnswer));
}
