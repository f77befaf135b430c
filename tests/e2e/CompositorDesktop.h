// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DesktopSession.h"

#include <QJsonValue>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

// A real Wayland desktop of its own for one test: the desktop's compositor run headless with two virtual
// monitors side by side and Xwayland, a private system and session bus, home and runtime folder. Windows are
// looked at and handled through the compositor itself, and input reaches it as a user's would.
class CompositorDesktop : public DesktopSession
{
public:
    // One window as the compositor sees it.
    struct Window
    {
        QString id;
        QString title;
        // With the window manager's frame, and without: the program's own area.
        QRect frame;
        QRect client;
        bool x11 = false;
        bool above = false;
        bool fullScreen = false;
        bool minimized = false;
        bool focused = false;
        bool demandsAttention = false;
        // Its place in the stacking order, bottom first.
        int stackPosition = 0;
    };

    // Restova runs on the display platform it chooses itself, unless RESTOVA_E2E_PLATFORM names one for it, as a
    // user's QT_QPA_PLATFORM would: so the scenarios can measure that choice again.
    CompositorDesktop();

    // Two monitors of 1920 by 1080, left to right; the first is the primary one.
    static QList<QRect> monitors();

    // Starts everything above. False with errorString() set on failure.
    virtual bool start() = 0;

    // Every window the compositor manages, bottom of the stack first; nothing when it could not be asked.
    std::optional<QList<Window>> windows() const;
    // Gives the window focus as a click on it would.
    virtual bool activate(const QString& windowId) = 0;
    // Asks the window to close, as its close button does.
    virtual bool requestClose(const QString& windowId) = 0;
    virtual bool requestMinimize(const QString& windowId) = 0;
    // Presses and releases a key, by its X keysym, through the compositor's input.
    virtual bool pressKey(quint32 keysym) = 0;
    // Moves the pointer a little through the compositor's input: the user is back.
    virtual bool nudgePointer() = 0;
    // The notices the desktop's notification server was given, each as "summary: body".
    virtual QStringList notices() const = 0;
    // The tray items the desktop shows, by the bus names they registered with.
    virtual QStringList trayItems() const = 0;
    // The way this desktop tells programs how long the user has been away, as Restova's log names it.
    virtual QString idleService() const = 0;
    // What a launcher gives the program it starts so that its window may take focus; nothing if there is none.
    virtual std::optional<QString> activationToken() = 0;

    // The windows whose title matches the regular expression, bottom of the stack first.
    QList<Window> windowsTitled(const QString& titlePattern) const;
    // Waits until exactly `count` windows that are shown, with a size, match; answers them sorted left to right.
    QList<Window> waitForWindows(const QString& titlePattern, int count, int timeoutMs) const;
    std::optional<Window> windowById(const QString& windowId) const;
    // Every window in a line each, for a failure's message.
    QString describeWindows() const;

    // `text` as a string literal of JavaScript, for the compositors' scripts.
    static QString scriptString(const QString& text);

protected:
    // Runs JavaScript inside the compositor and answers its value; nothing when it refused or failed.
    virtual std::optional<QJsonValue> evaluate(const QString& script) const = 0;
    bool evaluatesTrue(const QString& script) const;
    // The script whose value is the windows, bottom of the stack first, each an object with the fields of Window,
    // rectangles as [x, y, width, height].
    virtual QString windowsScript() const = 0;
    // A script's value, sent back as JSON text, which may be a bare value.
    static std::optional<QJsonValue> valueOfJson(const QByteArray& text);
    // A compositor starting beside a build on two cores takes its time.
    static constexpr int compositorStartTimeoutMs = 60000;

    // Starts a D-Bus daemon with these arguments and gives its address to the programs started from now on in
    // `variable`.
    bool startBus(const QString& name, const QStringList& arguments, const QString& variable);
    // Where the compositor's own output goes, and its last lines, for a failure's message.
    QString logPath() const;
    QString logTail() const;
    // Xwayland puts its sockets there and refuses to start unless anyone may write to it, as on every desktop.
    bool prepareX11SocketFolder();
};
