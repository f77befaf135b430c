// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/BreakWindows.h"

#include <QStringList>

class DesktopShell;

// Break windows on the desktop shell: labelled "break_window_" and their place in the opening, full screen,
// always on top and not closable by the user.
class ShellBreakWindows final : public BreakWindows
{
    Q_OBJECT

public:
    explicit ShellBreakWindows(DesktopShell& shell, QObject* parent = nullptr);

    QList<MonitorInfo> monitors() const override;
    void open(const QList<std::optional<QPoint>>& targets, const QString& pageAddress) override;
    bool anyOpen() const override;
    void closeAllBut(const QString& kept) override;

private:
    DesktopShell& m_shell;
    // The latest opening's, kept after it ended so its stragglers' notices still arrive.
    QStringList m_labels;
};
