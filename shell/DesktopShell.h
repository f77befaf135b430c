// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/MonitorInfo.h"
#include "base/NoticeAction.h"
#include "shell/FileChooser.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// How a window is created. Width and height are logical pixels; x and y are physical desktop pixels.
struct WindowOptions
{
    QString title;
    int width = 800;
    int height = 600;
    std::optional<int> x;
    std::optional<int> y;
    bool visible = true;
    bool decorations = true;
    bool transparent = false;
    bool alwaysOnTop = false;
    bool skipTaskbar = false;
    bool resizable = true;
    // In the middle of the monitor holding x and y (the primary one without them), and no larger than it.
    bool center = false;
    bool fullscreen = false;
    bool closable = true;
    // A window hidden this long gives back its view, made again from its page address when next needed, where it
    // stood; the program goes on as if it had only been hidden. Not while the window's property
    // `holdsUnsavedInput` is true: an open form would be lost.
    std::optional<int> releaseWhenHiddenForMs;

    bool operator==(const WindowOptions&) const = default;
};

// What Restova needs from the desktop. Windows are addressed by label. Every operation may fail;
// failures are logged by the implementation or answered through the return value, never thrown.
class DesktopShell : public QObject
{
    Q_OBJECT

public:
    using CloseHandler = std::function<bool()>; // answers whether the window may close
    using TrayClickHandler = std::function<void(QPoint physicalPosition)>;

    using QObject::QObject;

    // Windows. windowCreated or windowDestroyed follow as notices; windowFailed instead of both when the window
    // could not be made.
    virtual void createWindow(const QString& label, const QString& pageAddress, const WindowOptions& options) = 0;
    virtual bool hasWindow(const QString& label) const = 0;
    // A launcher's activation token, handed on by a later start of Restova, lets the window take focus on desktops
    // that refuse it to a program the user is not in; the token is used up by the desktop.
    virtual void showWindow(const QString& label, const QByteArray& activationToken = {}) = 0;
    virtual void hideWindow(const QString& label) = 0;
    virtual void focusWindow(const QString& label) = 0;
    virtual bool isWindowVisible(const QString& label) const = 0;
    virtual void moveWindow(const QString& label, QPoint physicalTopLeft) = 0;
    // A close request: the window's close handler, if any, may refuse it.
    virtual void closeWindow(const QString& label) = 0;
    virtual void setCloseHandler(const QString& label, CloseHandler handler) = 0;

    // Monitors in system order.
    virtual QList<MonitorInfo> monitors() const = 0;
    virtual std::optional<MonitorInfo> currentMonitor(const QString& label) const = 0;

    // The notification-area icon. A desktop without a notification area shows no icon at all.
    virtual bool isTrayAvailable() const = 0;
    virtual bool hasTrayIcon(const QString& id) const = 0;
    virtual void createTrayIcon(const QString& id, const QString& tooltip, const QImage& image,
                                TrayClickHandler onClick) = 0;
    virtual void removeTrayIcon(const QString& id) = 0;

    virtual QImage applicationIcon() const = 0;
    // Title, body and, where the desktop offers them, action buttons: no icon, no permission request. Returns at
    // once; a failure reaches `onFailure` (when given) with the error, a pressed action `onAction` with its key,
    // both on the interface thread.
    using NotificationFailureHandler = std::function<void(const QString& error)>;
    virtual void showNotification(const QString& title, const QString& body,
                                  NotificationFailureHandler onFailure = {}, const NoticeActions& actions = {},
                                  NoticeActionHandler onAction = {}) = 0;

    // The per-user login item named after the product, starting the executable without arguments.
    virtual bool isLoginItemRegistered() const = 0;
    virtual bool registerLoginItem() = 0;
    virtual bool unregisterLoginItem() = 0;

    // Only web, e-mail and telephone addresses are passed on; false with `error` set otherwise.
    virtual bool openUrl(const QUrl& url, QString* error) = 0;

    // Milliseconds since the last keyboard or mouse input on the desktop, or nothing when the desktop cannot tell.
    using IdleTimeHandler = std::function<void(std::optional<quint32> idleMs)>;
    // Answers once, at once or later from the event loop: the desktop is never waited for. The answer is
    // dropped when `receiver` is gone by then.
    virtual void querySystemIdleTime(const QObject* receiver, IdleTimeHandler onAnswer) = 0;
    // The desktop's light or dark preference as last heard; never waits for the desktop.
    virtual bool prefersDarkAppearance() const = 0;

    // The session's lock and the machine's sleep, followed from the first call on (sessionLockChanged,
    // sleepChanged). A desktop that tells neither never reports them.
    virtual void watchSession() = 0;
    virtual bool isSessionLocked() const = 0;
    // What holds a break back while on: a focused full-screen window of another program, and another program
    // recording from a microphone, read when asked. Nothing is watched while off. What this desktop cannot
    // show is never reported, and said once in the log when first asked for.
    virtual void watchDoNotDisturb(bool on) = 0;
    // Its frame in physical desktop pixels.
    virtual std::optional<QRect> fullscreenWindow() const = 0;
    virtual bool isCallRunning() const = 0;

    // Lets the user pick a file to save to in the desktop's own file chooser. False at once, and `chosen` never
    // called, where the desktop has no chooser to ask: the views then show a dialog of their own. Else `chosen`
    // hears later, on the interface thread, the local path picked, the user's cancel, or that the chooser failed
    // (or turned out not to be there), when the views' dialog serves instead.
    virtual bool chooseSaveFile(const QString& title, const QString& suggestedName,
                                std::function<void(const SaveFileAnswer& answer)> chosen) = 0;

signals:
    void windowCreated(const QString& label);
    void windowDestroyed(const QString& label);
    void windowFailed(const QString& label);
    void windowFocusLost(const QString& label);
    // Once, when a desktop that has to be asked first tells its light or dark preference: what
    // prefersDarkAppearance() answered before was a guess.
    void appearancePreferenceArrived();
    void sessionLockChanged(bool locked);
    // True just before the machine goes to sleep, false once it woke.
    void sleepChanged(bool asleep);
};
