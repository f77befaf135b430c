// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/DesktopShell.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

// A desktop that records every request and lets the test play the desktop's part: the created, destroyed,
// close-request and focus-lost notices, the monitors, the tray clicks, the idle time, the appearance and the
// file chooser's answer.
// Nothing is announced on its own: a test fires the notices it wants, when it wants them.
class FakeDesktopShell final : public DesktopShell
{
    Q_OBJECT

public:
    struct CreatedWindow
    {
        QString label;
        QString pageAddress;
        WindowOptions options;

        bool operator==(const CreatedWindow&) const = default;
    };
    struct Notification
    {
        QString title;
        QString body;
        NoticeActions actions;

        bool operator==(const Notification&) const = default;
    };
    struct SaveFileRequest
    {
        QString title;
        QString suggestedName;

        bool operator==(const SaveFileRequest&) const = default;
    };
    struct TrayIcon
    {
        QString tooltip;
        QImage image;
        TrayClickHandler onClick;
    };

    using DesktopShell::DesktopShell;

    void createWindow(const QString& label, const QString& pageAddress, const WindowOptions& options) override;
    bool hasWindow(const QString& label) const override;
    void showWindow(const QString& label, const QByteArray& activationToken = {}) override;
    void hideWindow(const QString& label) override;
    void focusWindow(const QString& label) override;
    bool isWindowVisible(const QString& label) const override;
    void moveWindow(const QString& label, QPoint physicalTopLeft) override;
    void closeWindow(const QString& label) override;
    void setCloseHandler(const QString& label, CloseHandler handler) override;

    QList<MonitorInfo> monitors() const override;
    std::optional<MonitorInfo> currentMonitor(const QString& label) const override;

    bool isTrayAvailable() const override { return m_trayAvailable; }
    bool hasTrayIcon(const QString& id) const override;
    void createTrayIcon(const QString& id, const QString& tooltip, const QImage& image,
                        TrayClickHandler onClick) override;
    void removeTrayIcon(const QString& id) override;

    QImage applicationIcon() const override;
    void showNotification(const QString& title, const QString& body, NotificationFailureHandler onFailure = {},
                          const NoticeActions& actions = {}, NoticeActionHandler onAction = {}) override;

    bool isLoginItemRegistered() const override;
    bool registerLoginItem() override;
    bool unregisterLoginItem() override;

    bool openUrl(const QUrl& url, QString* error) override;

    void querySystemIdleTime(const QObject* receiver, IdleTimeHandler onAnswer) override;
    bool prefersDarkAppearance() const override;

    void watchSession() override;
    bool isSessionLocked() const override;
    void watchDoNotDisturb(bool on) override;
    std::optional<QRect> fullscreenWindow() const override;
    bool isCallRunning() const override;

    bool chooseSaveFile(const QString& title, const QString& suggestedName,
                        std::function<void(const SaveFileAnswer& answer)> chosen) override;

    // What was asked. Window requests read "create main", "show main", "show main with token abc", "hide tray",
    // "focus main", "move tray 10,20" and "close break_window_0", in the order they came.
    const QStringList& windowRequests() const { return m_windowRequests; }
    // The windows made; a label that was still taken makes none.
    const QList<CreatedWindow>& createdWindows() const { return m_createdWindows; }
    // Windows whose close was allowed; each stays until the test fires its destroyed notice.
    const QStringList& closingWindows() const { return m_closingWindows; }
    const QList<Notification>& notifications() const { return m_notifications; }
    const QList<QUrl>& openedUrls() const { return m_openedUrls; }
    const QHash<QString, TrayIcon>& trayIcons() const { return m_trayIcons; }
    // Every icon asked for, kept or not, and every removal asked for, in order.
    const QStringList& createdTrayIcons() const { return m_createdTrayIcons; }
    const QStringList& removedTrayIcons() const { return m_removedTrayIcons; }
    // "register" and "unregister" calls, in order.
    const QStringList& loginItemRequests() const { return m_loginItemRequests; }
    bool loginItemRegistered() const { return m_loginItemRegistered; }
    // Every save chooser asked for, answered or not, and those shown to a desktop without one.
    const QList<SaveFileRequest>& saveFileRequests() const { return m_saveFileRequests; }

    // The desktop's part.
    void fireCreated(const QString& label);
    void fireDestroyed(const QString& label);
    // The window could not be made: it is forgotten and only this notice comes.
    void fireFailed(const QString& label);
    // The user or the window manager asks to close: refused by a window that is not closable, else asks the
    // window's close handler. Answers whether the window closes.
    bool fireCloseRequest(const QString& label);
    void fireFocusLost(const QString& label);
    void clickTrayIcon(const QString& id, QPoint physicalPosition);
    // The desktop's part in the session, announced as the desktop would, and in do not disturb, read when asked.
    void setSessionLocked(bool locked);
    void setAsleep(bool asleep) { emit sleepChanged(asleep); }
    void setFullscreenWindow(const std::optional<QRect>& frame) { m_fullscreenWindow = frame; }
    void setCallRunning(bool running) { m_callRunning = running; }
    bool isWatchingSession() const { return m_watchingSession; }
    bool isWatchingDoNotDisturb() const { return m_watchingDoNotDisturb; }

    // The user presses an action of the latest notification; false when it offers no action with that key.
    bool pressNotificationAction(const QString& key);
    // Fails every notification from now on with `error`; an empty text lets them through again.
    void setNotificationError(const QString& error) { m_notificationError = error; }

    void setMonitors(const QList<MonitorInfo>& monitors) { m_monitors = monitors; }
    void setWindowMonitor(const QString& label, const MonitorInfo& monitor) { m_windowMonitors.insert(label, monitor); }
    void setLoginItemRegistered(bool registered) { m_loginItemRegistered = registered; }
    // Makes "register" and "unregister" fail and change nothing.
    void setLoginItemFailing(bool failing) { m_loginItemFailing = failing; }
    // Nothing stands for a desktop that cannot tell.
    void setIdleTimeMs(std::optional<quint32> idleMs) { m_idleTimeMs = idleMs; }
    // Idle queries are answered at once unless held; held ones wait for answerIdleQueries(), which answers them
    // with the idle time set by then.
    void setIdleAnswersHeld(bool held) { m_idleAnswersHeld = held; }
    void answerIdleQueries();
    qsizetype heldIdleQueries() const { return m_heldIdleQueries.size(); }
    void setPrefersDark(bool dark) { m_prefersDark = dark; }
    // The desktop tells its preference for the first time.
    void answerAppearance(bool dark);
    void setApplicationIcon(const QImage& icon) { m_applicationIcon = icon; }
    // A desktop with no notification area at all, as GNOME without an extension for it.
    void setTrayAvailable(bool available) { m_trayAvailable = available; }
    // A notification area that does not keep the icons made, or the icons removed, from now on.
    void setTrayRefusesIcons(bool refuses) { m_trayRefusesIcons = refuses; }
    void setTrayKeepsRemovedIcons(bool keeps) { m_trayKeepsRemovedIcons = keeps; }
    // A desktop without a file chooser of its own answers every choice with false.
    void setFileChooserAvailable(bool available) { m_fileChooserAvailable = available; }
    // The user picks `path` (nothing: cancels) in the oldest chooser still open; false when none is open.
    bool answerSaveFile(const SaveFileAnswer& answer);
    qsizetype openSaveFileChoosers() const { return m_openSaveFileChoosers.size(); }
    // Runs once, inside the next icon creation.
    void runWhileCreatingTrayIcon(std::function<void()> step) { m_whileCreatingTrayIcon = std::move(step); }

private:
    struct Window
    {
        WindowOptions options;
        bool visible;
    };

    struct HeldIdleQuery
    {
        QPointer<const QObject> receiver;
        IdleTimeHandler onAnswer;
    };

    bool closeIfAllowed(const QString& label);

    using SaveFileChosen = std::function<void(const SaveFileAnswer& answer)>;

    QHash<QString, Window> m_windows;
    QHash<QString, CloseHandler> m_closeHandlers;
    QStringList m_windowRequests;
    QList<CreatedWindow> m_createdWindows;
    QStringList m_closingWindows;
    QList<Notification> m_notifications;
    QString m_notificationError;
    NoticeActionHandler m_lastNotificationAction;
    QList<QUrl> m_openedUrls;
    QHash<QString, TrayIcon> m_trayIcons;
    QStringList m_createdTrayIcons;
    QStringList m_removedTrayIcons;
    bool m_trayAvailable = true;
    bool m_trayRefusesIcons = false;
    bool m_trayKeepsRemovedIcons = false;
    std::function<void()> m_whileCreatingTrayIcon;
    QStringList m_loginItemRequests;
    bool m_loginItemRegistered = false;
    bool m_loginItemFailing = false;
    QList<MonitorInfo> m_monitors;
    QHash<QString, MonitorInfo> m_windowMonitors;
    std::optional<quint32> m_idleTimeMs = 0;
    bool m_idleAnswersHeld = false;
    QList<HeldIdleQuery> m_heldIdleQueries;
    bool m_prefersDark = false;
    bool m_watchingSession = false;
    bool m_sessionLocked = false;
    bool m_watchingDoNotDisturb = false;
    std::optional<QRect> m_fullscreenWindow;
    bool m_callRunning = false;
    QImage m_applicationIcon;
    bool m_fileChooserAvailable = true;
    QList<SaveFileRequest> m_saveFileRequests;
    QList<SaveFileChosen> m_openSaveFileChoosers;
};
