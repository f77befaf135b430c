// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

// A real X desktop of its own for one test: Xvfb on a free display, openbox, a private session bus
// and a private home. Programs run in it with that environment; X is queried and driven with the
// usual command-line tools (xdotool, xwininfo, ImageMagick). Everything it started is stopped when
// it goes away, whether the test passed or not.
class TestDesktop
{
public:
    struct WindowState
    {
        QRect geometry; // the client area, in root coordinates
        bool mapped = false;
    };

    TestDesktop();
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // Starts the X server, the window manager and the bus. False with errorString() set on failure.
    bool start();
    QString errorString() const { return m_error; }

    QString homePath() const;
    QString dataHomePath() const;

    // Starts a program on this desktop; it is stopped with the desktop unless it ends before.
    QProcess* launch(const QString& program, const QStringList& arguments = {});
    QProcess* launchRestova(const QStringList& arguments = {});

    // X window ids (decimal) whose title matches the regular expression, optionally mapped ones only.
    QStringList findWindows(const QString& titlePattern, bool mappedOnly) const;
    // Waits until there is such a window and answers the first one's id; nothing after `timeoutMs`.
    std::optional<QString> waitForWindow(const QString& titlePattern, bool mappedOnly, int timeoutMs) const;
    std::optional<WindowState> windowState(const QString& windowId) const;
    QString activeWindow() const;
    bool sendKeys(const QStringList& keys) const;
    bool click(QPoint position, int button = 1) const;
    bool screenshot(const QString& filePath) const;

    // Runs a tool on this desktop and answers its standard output; nothing if it fails.
    std::optional<QByteArray> run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

private:
    // Sends SIGTERM and waits, then kills what is left.
    static void stop(QProcess* process);
    bool startXServer();
    bool startSessionBus();
    bool startWindowManager();
    std::unique_ptr<QProcess> makeProcess(const QString& program, const QStringList& arguments) const;

    QTemporaryDir m_root;
    QString m_error;
    QProcessEnvironment m_environment;
    // Started in order, stopped in reverse: programs under test first, the X server last.
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
