// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AudioSink.h"
#include "DesktopSession.h"
#include "NotificationListener.h"
#include "PrivateSessionBus.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// A real X desktop of its own for one test: Xvfb on a free display with three monitors side by side,
// openbox, a compositor and a tray unless asked otherwise, a private session bus with a notification
// daemon, a sound server with a silent output, and a private home. Programs run in it with that
// environment; X is queried and driven with the usual command-line tools (xdotool, wmctrl, xwininfo,
// ImageMagick).
class TestDesktop : public DesktopSession
{
public:
    struct WindowState
    {
        QRect geometry; // the client area, in root coordinates
        bool mapped = false;
    };

    TestDesktop();
    ~TestDesktop() override;

    enum class Tray {
        Running,
        // A desktop that shows no tray icons, as GNOME without an extension for them.
        Missing,
    };

    enum class Compositor {
        Running,
        // No compositing manager: translucent windows show black where they are see-through, and what the X
        // server would spend compositing every screen in software is not spent.
        Missing,
    };

    // Starts everything above, the tray and the compositor only if asked. False with errorString() set on
    // failure.
    bool start(Tray tray = Tray::Running, Compositor compositor = Compositor::Running);

    // The monitors, left to right; the first is the primary one.
    static QList<QRect> monitors();

    NotificationListener& notifications() { return m_notifications; }
    AudioSink& audio() { return m_audio; }

    // X window ids (decimal) whose title matches the regular expression, optionally mapped ones only.
    QStringList findWindows(const QString& titlePattern, bool mappedOnly) const;
    // Waits until there is such a window and answers the first one's id; nothing after `timeoutMs`.
    std::optional<QString> waitForWindow(const QString& titlePattern, bool mappedOnly, int timeoutMs) const;
    // Waits until exactly `count` mapped windows match and answers their ids, sorted left to right.
    QStringList waitForWindows(const QString& titlePattern, int count, int timeoutMs) const;
    std::optional<WindowState> windowState(const QString& windowId) const;
    QString activeWindow() const;
    // Where the first icon embedded in the tray lies; nothing while the tray holds none.
    std::optional<QRect> trayIcon() const;
    bool sendKeys(const QStringList& keys) const;
    // `count` clicks in quick succession: 2 is a double click.
    bool click(QPoint position, int button = 1, int count = 1) const;
    bool movePointer(QPoint position) const;
    // Asks the window manager to close the window, as its close button does.
    bool requestClose(const QString& windowId) const;
    // Asks the window manager to minimise the window, as its keyboard shortcut would.
    bool requestMinimize(const QString& windowId) const;
    bool screenshot(const QString& filePath) const;

private:
    bool startXServer();
    bool addMonitors();
    bool startSessionBus();
    bool startWindowManager(Compositor compositor);
    bool startTray();
    std::optional<QString> trayWindow() const;

    // Stopped after every program, so none of them sees its bus go away.
    std::optional<PrivateSessionBus> m_bus;
    NotificationListener m_notifications;
    AudioSink m_audio;
};
