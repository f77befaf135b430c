// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/NativeCommands.h"

#include "shell/DesktopShell.h"
#include "src/OrderlyExit.h"

#include <QDebug>

NativeCommands::NativeCommands(DesktopShell& shell) : m_shell(shell) {}

NativeCommandReply NativeCommands::call(const QString& name)
{
    if (name == QLatin1String(systemIdleTimeCommand))
        return {true, QVariant::fromValue(systemIdleTimeMs().value_or(0)), {}};
    if (name == QLatin1String(quitCommand)) {
        requestOrderlyExit();
        return {true, {}, {}};
    }
    const QString error = QStringLiteral("Unknown native command: %1").arg(name);
    qWarning().noquote() << error;
    return {false, {}, error};
}

std::optional<quint32> NativeCommands::systemIdleTimeMs()
{
    return m_shell.systemIdleTimeMs();
}
