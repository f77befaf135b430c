// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/DesktopShell.h"
#include "shell/LoginItem.h"

#include <QHash>

#include <memory>

class AppearancePreference;
class Clock;
class FileChooser;
class FullscreenWatcher;
class IdleTimeSource;
class RecordingWatcher;
class SessionWatcher;
class Notifier;
class QSystemTrayIcon;
class QScreen;
class QTimer;
class QWindow;

// The desktop through Qt, with the platform's own services where Qt has none.
// Notices come from the event loop, never from inside the call that caused them. A closed window is deleted, and
// its label stays taken until windowDestroyed. A window that calls its own close() is treated like a close request
// from the window manager, which a window that is not closable refuses: the program closes through closeWindow().
// A window created hidden is made by the factory only when first shown, focused or moved.
class QtDesktopShell final : public DesktopShell
{
    Q_OBJECT

public:
    // Builds a window's content from its page address. The shell applies the options and owns the window.
    using WindowFactory = std::function<QWindow*(const QString& label, const QString& pageAddress)>;

    // `clock` paces the search for the desktop's idle time and must outlive the shell.
    QtDesktopShell(WindowFactory factory, const Clock& clock, QObject* parent = nullptr);
    ~QtDesktopShell() override;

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

    bool isTrayAvailable() const override;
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ManagedWindow
    {
        QWindow* window; // null until a hidden window is first needed, and again once released
        QString pageAddress;
        WindowOptions options;
        // Where a released window stood, for when it is made again.
        std::optional<QRect> releasedGeometry;
    };

    // The window, made now if it was created hidden and never needed since; null, and logged, without one.
    QWindow* window(const QString& label);
    QWindow* make(const QString& label);
    static QScreen* screenFor(const WindowOptions& options);
    void applyOptions(QWindow* window, const WindowOptions& options) const;
    // A close request, from the program or from the window manager; refused by the close handler, and by a
    // window that is not closable when it comes from the window manager.
    void requestClose(const QString& label, bool fromWindowManager);
    void forgetWindow(const QString& label);
    // Starts the countdown to releasing a window that was just hidden, when its options ask for one.
    void releaseLater(const QString& label);
    void releaseIfHidden(const QString& label);
    QSystemTrayIcon* shownTrayIcon() const;

    WindowFactory m_factory;
    QHash<QString, ManagedWindow> m_windows;
    QHash<QString, CloseHandler> m_closeHandlers;
    QHash<QString, QTimer*> m_releaseTimers;
    QHash<QString, QSystemTrayIcon*> m_trayIcons;
    std::unique_ptr<Notifier> m_notifier;
    LoginItem m_loginItem;
    std::unique_ptr<IdleTimeSource> m_idleTimeSource;
    std::unique_ptr<AppearancePreference> m_appearance;
    // Made when first asked for: nothing of them is loaded or listening before.
    std::unique_ptr<SessionWatcher> m_sessionWatcher;
    std::unique_ptr<FullscreenWatcher> m_fullscreenWatcher;
    std::unique_ptr<RecordingWatcher> m_recordingWatcher;
    bool m_doNotDisturbAskedFor = false;
    std::unique_ptr<FileChooser> m_fileChooser;
    bool m_fileChooserAskedFor = false;
};
