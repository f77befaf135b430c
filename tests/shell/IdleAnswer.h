// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/DesktopShell.h"

#include <QTest>

#include <memory>
#include <optional>

// What one idle query of the shell answered, waited for; nothing also when no answer came within `timeoutMs`.
inline std::optional<quint32> idleTimeOf(DesktopShell& shell, int timeoutMs = 5000)
{
    // Shared with the handler, which may still be called after a timeout.
    const auto answer = std::make_shared<std::optional<std::optional<quint32>>>();
    shell.querySystemIdleTime(&shell, [answer](std::optional<quint32> idleMs) { *answer = idleMs; });
    if (!QTest::qWaitFor([&answer] { return answer->has_value(); }, timeoutMs))
        return std::nullopt;
    return **answer;
}
