// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Figure.h"
#include "TestDesktop.h"
#include "Variant.h"
#include "WindowWatch.h"

#include <QString>

#include <optional>

class QProcess;

// One run of a variant on a desktop of its own (a fresh Xvfb, window manager, tray, buses and home): the program
// started there, driven through the variant's break if it has one, and read at the variant's moments.
class DesktopRun
{
public:
    // `program` is the executable to start.
    DesktopRun(const Variant& variant, QString program);

    // The run's figures; nothing when it failed, with why in errorString().
    std::optional<RunFigures> measure();
    QString errorString() const { return m_error; }

private:
    bool launch();
    bool waitForMainWindow();
    // Waits for the break's windows and their going, and closes the main window after it if the variant says so.
    // Gives the moment the break's windows had all gone.
    std::optional<qint64> runBreak();
    // Memory at `memoryFrom` + the variant's moment; CPU and switches over its span after exec.
    bool readFigures(qint64 memoryFrom);
    // Starts the program again, which hands over to the running one; times the main window's return.
    bool reopenMainWindow();
    // A peer's first window: its own by _NET_WM_PID, else the first that came at all.
    void findPeerWindow();
    // The first `count` windows whose titles match among those that joined the window manager's list from the
    // arrival `from` on, in the order they came; fewer if they did not all come before `deadline`.
    QList<WindowWatch::Arrival> waitForWindows(const QString& titlePattern, int count, qsizetype from, qint64 deadline);
    // The standard output and error of the program, or of its second start.
    QString logPath(const QString& name = QStringLiteral("program.log")) const;
    bool running() const;
    bool fail(const QString& why);

    Variant m_variant;
    QString m_program;
    TestDesktop m_desktop;
    // Stops following the windows before the desktop goes.
    WindowWatch m_watch;
    QProcess* m_process = nullptr;
    qint64 m_execAt = 0;
    qint64 m_breakDueAt = 0;
    quint32 m_mainWindow = 0;
    RunFigures m_figures;
    QString m_error;
};
