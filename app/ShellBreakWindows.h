// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/BreakWindows.h"

#include <QStringList>

#include <functional>

class DesktopShell;

struct WindowOptions;

// Break windows on the desktop shell: labelled "break_window_" and their place in the opening, always on top and
// not closable by the user; full screen, or framed in the middle of their monitor.
class ShellBreakWindows final : public BreakWindows
{
    Q_OBJECT

public:
    // Logical pixels; a smaller monitor gets a window of its own size.
    static constexpr int windowedWidth = 800;
    static constexpr int windowedHeight = 560;

    // `prepareViews` makes the views of break windows ready ahead of time.
    ShellBreakWindows(DesktopShell& shell, std::function<void()> prepareViews, QObject* parent = nullptr);

    QList<MonitorInfo> monitors() const override;
    void open(const QList<std::optional<QPoint>>& targets, const QString& pageAddress,
              Presentation presentation) override;
    bool anyOpen() const override;
    void closeAllBut(const QString& kept) override;
    void prepare() override;

private:
    // How a break window on `target` (a monitor's top-left corner, or nothing for the primary one) is made.
    static WindowOptions windowOptions(Presentation presentation, const std::optional<QPoint>& target);

    DesktopShell& m_shell;
    std::function<void()> m_prepareViews;
    // The latest opening's, kept after it ended so its stragglers' notices still arrive.
    QStringList m_labels;
};
