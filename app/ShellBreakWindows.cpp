// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShellBreakWindows.h"

#include "shell/DesktopShell.h"

#include <algorithm>

// Opens one shell window per target and passes the shell's created, destroyed and failed reports
// on as this interface's own signals. open() names the windows by index and remembers the labels;
// the signal filter, anyOpen() and closeAllBut() all work from that list. Reports about other
// windows, such as the main one, are dropped there.
ShellBreakWindows::ShellBreakWindows(DesktopShell& shell, std::function<void()> prepareViews, QObject* parent)
    : BreakWindows(parent), m_shell(shell), m_prepareViews(std::move(prepareViews))
{
    // The shell reports every window; only this opening's are passed on.
    const auto forward = [this](void (BreakWindows::*notice)(const QString&)) {
        // The label list is read when a report arrives, not when the connection is made, so the
        // same three connections serve every later opening.
        return [this, notice](const QString& label) {
            if (m_labels.contains(label))
                emit(this->*notice)(label);
        };
    };
    connect(&m_shell, &DesktopShell::windowCreated, this, forward(&BreakWindows::windowCreated));
    connect(&m_shell, &DesktopShell::windowDestroyed, this, forward(&BreakWindows::windowDestroyed));
    connect(&m_shell, &DesktopShell::windowFailed, this, forward(&BreakWindows::windowFailed));
}

QList<MonitorInfo> ShellBreakWindows::monitors() const
{
    return m_shell.monitors();
}

WindowOptions ShellBreakWindows::windowOptions(Presentation presentation, const std::optional<QPoint>& target)
{
    WindowOptions options;
    options.title = QStringLiteral("Break Time");
    options.alwaysOnTop = true;
    options.closable = false;
    if (presentation == Presentation::FullScreen) {
        options.fullscreen = true;
    } else {
        // The position only picks the monitor; the window stands in its middle at a size of its own.
        options.width = windowedWidth;
        options.height = windowedHeight;
        options.center = true;
        options.resizable = false;
    }
    // Without a target the position stays at the options' defaults.
    if (target) {
        options.x = target->x();
        options.y = target->y();
    }
    return options;
}

void ShellBreakWindows::open(const QList<std::optional<QPoint>>& targets, const QString& pageAddress,
                             Presentation presentation)
{
    // Labels are listed before any window is asked for: a shell may report creation at once.
    m_labels.clear();
    // Two targets give break_window_0 and break_window_1; the next opening uses the same names
    // again.
    for (qsizetype i = 0; i < targets.size(); ++i)
        m_labels.append(QStringLiteral("break_window_") + QString::number(i));

    // A handler run from within createWindow() could change m_labels, so the loop indexes a copy
    // that keeps its length.
    const QStringList labels = m_labels;
    for (qsizetype i = 0; i < targets.size(); ++i)
        m_shell.createWindow(labels.at(i), pageAddress, windowOptions(presentation, targets.at(i)));
}

bool ShellBreakWindows::anyOpen() const
{
    // Asks the shell about each label, since the list keeps names whose windows are already gone;
    // an empty list gives false.
    return std::any_of(m_labels.begin(), m_labels.end(),
                       [this](const QString& label) { return m_shell.hasWindow(label); });
}

void ShellBreakWindows::prepare()
{
    if (m_prepareViews)
        m_prepareViews();
}

// A label that is not in the list spares nothing: the whole opening is closed.
void ShellBreakWindows::closeAllBut(const QString& kept)
{
    for (const QString& label : std::as_const(m_labels)) {
        if (label != kept)
            m_shell.closeWindow(label);
    }
}
