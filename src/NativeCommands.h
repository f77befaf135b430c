// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/DesktopShell.h"

#include <QString>
#include <QVariant>

#include <functional>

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

    using ReplyHandler = std::function<void(const NativeCommandReply& reply)>;

    explicit NativeCommands(DesktopShell& shell);

    // The reply comes at once, except get_system_idle_time's, which comes when the desktop has answered.
    void call(const QString& name, ReplyHandler onReply = {});

    // What get_system_idle_time answers, except that nothing stands for "the desktop cannot tell",
    // which the command itself answers as 0.
    void systemIdleTime(DesktopShell::IdleTimeHandler onAnswer);

private:
    DesktopShell& m_shell;
};
