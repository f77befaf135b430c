// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class DesktopShell;

struct NativeCommandReply
{
    bool ok = false;
    QVariant value; // the command's result, when it has one
    QString error;  // why the call failed, when it did
};

// The commands the interface calls by name. No command keeps state between calls.
class NativeCommands
{
public:
    static constexpr auto systemIdleTimeCommand = "get_system_idle_time";
    static constexpr auto quitCommand = "quit_app";

    explicit NativeCommands(DesktopShell& shell);

    NativeCommandReply call(const QString& name);

    // What get_system_idle_time answers, except that nothing stands for "the desktop cannot tell",
    // which the command itself answers as 0.
    std::optional<quint32> systemIdleTimeMs();

private:
    DesktopShell& m_shell;
};
