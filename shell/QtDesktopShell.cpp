// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/QtDesktopShell.h"

#include "shell/AppearancePreference.h"
#include "shell/ApplicationIcon.h"
#include "shell/FileChooser.h"
#include "shell/FullscreenWatcher.h"
#include "shell/IdleTimeSource.h"
#include "shell/Notifier.h"
#include "shell/RecordingWatcher.h"
#include "shell/ScreenCoordinates.h"
#include "shell/SessionWatcher.h"
#include "shell/ShellLog.h"
#include "shell/UrlPolicy.h"
#include "shell/WindowActivation.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSurfaceFormat>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

namespace {

// Carries out the desktop's operations on Qt windows and tray icons, and hands notices, idle time,
// the login item and the watching of the session to platform objects. Each window is a record in
// m_windows under its label; the record's window pointer is null until the window is first needed,
// and again after a long hidden spell released it. window() looks a record up and has make() build
// what is absent. Close requests from the program and from the window manager meet in
// requestClose(). forgetWindow() clears a label's record, close handler and release timer
// together, just before windowDestroyed is sent.
std::filesystem::path executablePath()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdU16String();
}

MonitorInfo monitorInfo(const QScreen& screen)
{
    const QRect geometry = ScreenCoordinates::physicalGeometry(screen);
    return {screen.name(), geometry.topLeft(), geometry.size()};
}

Qt::WindowFlags windowFlags(const WindowOptions& options)
{
    // A tool window stays out of the taskbar.
    Qt::WindowFlags flags = options.skipTaskbar ? Qt::Tool : Qt::Window;
    // The decorations are looked at first: a frameless window has no title bar to offer closing
    // from, so `closable` changes no flag for it.
    if (!options.decorations)
        flags |= Qt::FramelessWindowHint;
    else if (!options.closable)
        // Neither closed nor minimised away: the window manager is asked to offer neither.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (options.alwaysOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

} // namespace

// The notifier gets a function rather than an icon, because tray icons come and go after
// construction. `clock` must outlive this object, since the idle time source goes on using it.
QtDesktopShell::QtDesktopShell(WindowFactory factory, const Clock& clock, QObject* parent)
    : DesktopShell(parent), m_factory(std::move(factory)),
      m_notifier(createDesktopNotifier([this] { return shownTrayIcon(); })), m_loginItem(executablePath()),
      m_idleTimeSource(createSystemIdleTimeSource(clock)),
      m_appearance(followDesktopAppearance([this] { emit appearancePreferenceArrived(); }))
{
}

QtDesktopShell::~QtDesktopShell()
{
    for (const ManagedWindow& managed : std::as_const(m_windows)) {
        if (!managed.window)
            continue;
        // Disconnected before the deletion: the destroyed handler set up in make() would otherwise
        // remove the record from m_windows while this loop walks over it, and would announce
        // windowDestroyed from a shell being torn down.
        managed.window->disconnect(this);
        delete managed.window;
    }
}

void QtDesktopShell::createWindow(const QString& label, const QString& pageAddress, const WindowOptions& options)
{
    if (m_windows.contains(label)) {
        qCWarning(lcShell, "A window labelled %s already exists", qUtf8Printable(label));
        return;
    }
    // The record has to be there before make() runs, which finds the page address and the options
    // through it.
    m_windows.insert(label, {nullptr, pageAddress, options, std::nullopt});
    // A hidden window is made when first needed: a program that starts to the tray builds no view.
    if (options.visible && !make(label)) {
        m_windows.remove(label);
        QMetaObject::invokeMethod(
            this, [this, label] { emit windowFailed(label); }, Qt::QueuedConnection);
        return;
    }
    // From the event loop, so a caller can still connect to the notice after asking for the window.
    QMetaObject::invokeMethod(
        this,
        [this, label, created = QPointer<QWindow>(m_windows.value(label).window)] {
            // By the time the event loop gets here the window may be gone, or its label may belong
            // to a new one. The guarded pointer is null once its window is deleted, so no notice
            // is sent for a window that no longer stands behind the label.
            const auto managed = m_windows.constFind(label);
            if (managed != m_windows.cend() && managed->window == created)
                emit windowCreated(label);
        },
        Qt::QueuedConnection);
}

// Builds the window for a record that must already exist. The options come first, then the event
// filter and the connections, and showing it comes last. When the factory gives nothing, the
// record keeps its null pointer, so a later window() call tries again.
QWindow* QtDesktopShell::make(const QString& label)
{
    ManagedWindow& managed = m_windows[label];
    QWindow* window = m_factory(label, managed.pageAddress);
    if (!window) {
        qCWarning(lcShell, "The window %s could not be created", qUtf8Printable(label));
        return nullptr;
    }
    managed.window = window;
    const WindowOptions& options = managed.options;
    applyOptions(window, options);
    // Set only when the window was released while hidden. It comes after applyOptions() so that it
    // overrides the placement from the options, and it is taken out of the record so that it
    // serves once.
    if (const std::optional<QRect> stood = std::exchange(managed.releasedGeometry, std::nullopt))
        window->setGeometry(*stood);
    // This is how a close asked for by the window manager reaches eventFilter() and from there the
    // close handler.
    window->installEventFilter(this);
    connect(window, &QWindow::activeChanged, this, [this, label, window] {
        if (!window->isActive())
            emit windowFocusLost(label);
    });
    if (!options.closable) {
        // A window manager may minimise it anyway (a shortcut, a "show desktop"): it comes straight back.
        const Qt::WindowStates restored = options.fullscreen ? Qt::WindowFullScreen : Qt::WindowNoState;
        connect(window, &QWindow::windowStateChanged, this, [window, restored](Qt::WindowState state) {
            if (state == Qt::WindowMinimized)
                window->setWindowStates(restored);
        });
    }
    // Runs however the window came to be deleted, except where this object disconnected first. The
    // record goes before the notice, so a listener finds the label free and may create a window
    // under it again.
    connect(window, &QObject::destroyed, this, [this, label] {
        forgetWindow(label);
        emit windowDestroyed(label);
    });
    window->setVisible(options.visible);
    return window;
}

void QtDesktopShell::applyOptions(QWindow* window, const WindowOptions& options) const
{
    window->setFlags(windowFlags(options));
    window->setTitle(options.title);
    if (options.transparent) {
        QSurfaceFormat format = window->requestedFormat();
        // Qt settles the surface format when it creates the native window, so the alpha channel
        // has to be asked for before the window is first shown.
        format.setAlphaBufferSize(8);
        window->setFormat(format);
    }

    QScreen* screen = screenFor(options);
    const QSize wanted(options.width, options.height);
    // The whole monitor, as a full-screen window would take it, whatever panels the desktop keeps on it.
    const QRect monitor = screen ? screen->geometry() : QRect();
    // Only a centred window is cut to the monitor, each side on its own: 2000 x 600 wanted on a
    // 1920 x 1080 monitor becomes 1920 x 600.
    const QSize size = options.center && screen ? wanted.boundedTo(monitor.size()) : wanted;
    window->resize(size);
    // A full-screen window takes the size of its screen, which fixed bounds would forbid.
    if (!options.resizable && !options.fullscreen) {
        window->setMinimumSize(size);
        window->setMaximumSize(size);
    }

    // The flags, title and size set so far stay; the screen, the full-screen state and the
    // position are left out.
    if (!screen) {
        qCWarning(lcShell, "There is no screen to place the window %s on", qUtf8Printable(options.title));
        return;
    }
    window->setScreen(screen);
    // Full screen wins over centring, and centring over the exact position: in both cases x and y
    // have only chosen the monitor. An 800 x 600 window centred on a 1920 x 1080 monitor at 0, 0
    // lands at 560, 240.
    if (options.fullscreen) {
        window->setGeometry(monitor);
        window->setWindowStates(Qt::WindowFullScreen);
    } else if (options.center) {
        window->setPosition(monitor.x() + (monitor.width() - size.width()) / 2,
                            monitor.y() + (monitor.height() - size.height()) / 2);
    } else if (options.x && options.y) {
        // Places the corner of the frame, title bar included, rather than that of the content.
        window->setFramePosition(ScreenCoordinates::toLogical(QPoint(*options.x, *options.y), *screen));
    }
}

// Gives the window behind a label, building it when the record has none. Null means an unknown
// label or a failed build, so callers must check. Methods that only ask a question read m_windows
// directly instead, so that asking builds no view.
QWindow* QtDesktopShell::window(const QString& label)
{
    const auto managed = m_windows.constFind(label);
    if (managed == m_windows.cend()) {
        qCWarning(lcShell, "There is no window labelled %s", qUtf8Printable(label));
        return nullptr;
    }
    return managed->window ? managed->window : make(label);
}

bool QtDesktopShell::hasWindow(const QString& label) const
{
    return m_windows.contains(label);
}

void QtDesktopShell::showWindow(const QString& label, const QByteArray& activationToken)
{
    QWindow* found = window(label);
    if (!found)
        return;
    // A window on show must not be released by a wait begun at an earlier hide; the next hide
    // starts the full wait again.
    if (QTimer* release = m_releaseTimers.value(label))
        release->stop();
    // setVisible rather than show(), which would undo a full-screen or minimised state.
    found->setVisible(true);
    if (!activationToken.isEmpty())
        activateWithToken(*found, activationToken);
}

void QtDesktopShell::hideWindow(const QString& label)
{
    // A window not made yet is hidden already.
    QWindow* found = m_windows.value(label).window;
    if (!found)
        return;
    found->setVisible(false);
    releaseLater(label);
}

// Starts the wait, or starts it over when it is already running: with 60000 ms, a window hidden at
// 0 and again at 50000 is looked at at 110000. An unknown label has default options, which ask for
// no release.
void QtDesktopShell::releaseLater(const QString& label)
{
    const std::optional<int> after = m_windows.value(label).options.releaseWhenHiddenForMs;
    if (!after)
        return;
    // A reference into the map, so the timer made below is stored under the label and used again
    // for later hides.
    QTimer*& release = m_releaseTimers[label];
    if (!release) {
        release = new QTimer(this);
        release->setSingleShot(true);
        connect(release, &QTimer::timeout, this, [this, label] { releaseIfHidden(label); });
    }
    release->start(*after);
}

void QtDesktopShell::releaseIfHidden(const QString& label)
{
    const auto managed = m_windows.find(label);
    // The state is read anew when the wait ends, since the window may have been shown or taken
    // down in the meantime.
    if (managed == m_windows.end() || !managed->window || managed->window->isVisible())
        return;
    // Looked at again after another full wait, for as long as the window says it holds input.
    if (managed->window->property("holdsUnsavedInput").toBool()) {
        releaseLater(label);
        return;
    }
    // The pointer is cleared before the deletion, so that the next window() call builds a new
    // view. The geometry is kept for make() to put that one in the same place.
    QWindow* released = std::exchange(managed->window, nullptr);
    managed->releasedGeometry = released->geometry();
    // Neither forgotten nor announced as gone: to everyone else the window is still there, hidden.
    released->disconnect(this);
    delete released;
}

void QtDesktopShell::focusWindow(const QString& label)
{
    QWindow* found = window(label);
    if (!found)
        return;
    found->raise();
    found->requestActivate();
    // Desktops may refuse focus to a program the user is not in. The task bar then shows that the window wants
    // it; a window kept out of the task bar has nowhere to show that.
    if (!m_windows.value(label).options.skipTaskbar)
        askForAttentionUnlessActivated(*found);
}

// An unknown label, a window not made yet and a released one all answer false, without a warning
// and without building anything.
bool QtDesktopShell::isWindowVisible(const QString& label) const
{
    const QWindow* found = m_windows.value(label).window;
    return found && found->isVisible();
}

void QtDesktopShell::moveWindow(const QString& label, QPoint physicalTopLeft)
{
    QWindow* found = window(label);
    // The conversion goes by the screen at the target, not the one the window is on now. Where no
    // screen is found for the point, the window stays where it is.
    QScreen* screen = ScreenCoordinates::screenAtPhysical(physicalTopLeft);
    if (found && screen)
        found->setFramePosition(ScreenCoordinates::toLogical(physicalTopLeft, *screen));
}

void QtDesktopShell::closeWindow(const QString& label)
{
    requestClose(label, false);
}

// Kept apart from the window itself, so a handler can be set before the window is made and
// outlasts its release. A second handler for the same label replaces the first.
void QtDesktopShell::setCloseHandler(const QString& label, CloseHandler handler)
{
    m_closeHandlers.insert(label, std::move(handler));
}

bool QtDesktopShell::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close)
        return false;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it) {
        if (it->window == watched) {
            // Copied, because the close handler run by requestClose() may change m_windows, which
            // would leave the iterator and its key dangling. For the same reason the loop ends
            // here.
            const QString label = it.key();
            // Qt must not close the window itself: requestClose() decides, and takes it down when
            // the handler agrees.
            event->ignore();
            requestClose(label, true);
            return true;
        }
    }
    return false;
}

void QtDesktopShell::requestClose(const QString& label, bool fromWindowManager)
{
    const auto managed = m_windows.constFind(label);
    if (managed == m_windows.cend()) {
        qCWarning(lcShell, "There is no window labelled %s to close", qUtf8Printable(label));
        return;
    }
    // `closable` binds the window manager only; the program's own closeWindow() still goes on to
    // the handler.
    if (fromWindowManager && !managed->options.closable)
        return;
    // Noted before the handler runs, because the handler may delete the window and so turn
    // `closing` null. This flag then still tells that case from a record that had no window to
    // begin with, be it never made or released.
    const bool made = managed->window;
    const QPointer<QWindow> closing = managed->window;
    // A copy, so the function stays alive while it runs even if the label is forgotten meanwhile.
    // Without a handler the close goes ahead.
    const CloseHandler handler = m_closeHandlers.value(label);
    if (handler && !handler())
        return;
    if (!made) {
        // Never made: nothing to take down but its record, forgotten from the event loop like a deleted window.
        QMetaObject::invokeMethod(
            this,
            [this, label] {
                forgetWindow(label);
                emit windowDestroyed(label);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!closing)
        return;
    // Deleted here rather than closed by Qt, which would count it towards quitting after the last window.
    closing->setVisible(false);
    // Deferred, since this may be running inside the window's own close event. The destroyed
    // handler from make() then forgets the record and sends windowDestroyed.
    closing->deleteLater();
}

void QtDesktopShell::forgetWindow(const QString& label)
{
    m_windows.remove(label);
    m_closeHandlers.remove(label);
    // A timer left behind knows only the label, and could release a later window of the same label
    // too early. Without a timer, take() gives null, which delete accepts.
    delete m_releaseTimers.take(label);
}

QList<MonitorInfo> QtDesktopShell::monitors() const
{
    QList<MonitorInfo> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors << monitorInfo(*screen);
    return monitors;
}

QScreen* QtDesktopShell::screenFor(const WindowOptions& options)
{
    // Both coordinates are needed: with only one of them given, the primary screen is taken.
    if (options.x && options.y)
        return ScreenCoordinates::screenAtPhysical(QPoint(*options.x, *options.y));
    return QGuiApplication::primaryScreen();
}

std::optional<MonitorInfo> QtDesktopShell::currentMonitor(const QString& label) const
{
    const auto managed = m_windows.constFind(label);
    if (managed == m_windows.cend())
        return std::nullopt;
    const QWindow* found = managed->window;
    if (!found) {
        // Not made yet: where it will be placed.
        const QScreen* placed = screenFor(managed->options);
        return placed ? std::optional(monitorInfo(*placed)) : std::nullopt;
    }
    // Where the window lies now; not every platform moves QWindow::screen() along when a window is moved.
    const QScreen* screen = QGuiApplication::screenAt(found->geometry().center());
    if (!screen)
        screen = found->screen();
    if (!screen)
        return std::nullopt;
    return monitorInfo(*screen);
}

bool QtDesktopShell::isTrayAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtDesktopShell::hasTrayIcon(const QString& id) const
{
    return m_trayIcons.contains(id);
}

void QtDesktopShell::createTrayIcon(const QString& id, const QString& tooltip, const QImage& image,
                                    TrayClickHandler onClick)
{
    if (m_trayIcons.contains(id)) {
        qCWarning(lcShell, "A tray icon %s already exists", qUtf8Printable(id));
        return;
    }
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        qCInfo(lcShell, "There is no notification area yet; the tray icon shows once there is one");
    auto* icon = new QSystemTrayIcon(QIcon(QPixmap::fromImage(image)), this);
    icon->setToolTip(tooltip);
    connect(icon, &QSystemTrayIcon::activated, this, [onClick](QSystemTrayIcon::ActivationReason reason) {
        // Every report is one click of its own, whatever the button. A double click's second click comes as the
        // DoubleClick alone, on Windows and through XEmbed alike (measured with Qt 6.4); StatusNotifierItem hosts
        // call Activate, ContextMenu or SecondaryActivate once per click, and never report a DoubleClick.
        if (reason == QSystemTrayIcon::Unknown || !onClick)
            return;
        // Qt's signal carries no position, so the pointer's place stands in for that of the click.
        // It is logical and is turned into the physical pixels the handler expects; off every
        // screen, the click is dropped.
        const QPoint logical = QCursor::pos();
        if (const QScreen* screen = ScreenCoordinates::screenAtLogical(logical))
            onClick(ScreenCoordinates::toPhysical(logical, *screen));
    });
    m_trayIcons.insert(id, icon);
    icon->show();
}

QSystemTrayIcon* QtDesktopShell::shownTrayIcon() const
{
    for (QSystemTrayIcon* icon : m_trayIcons)
        if (icon->isVisible())
            return icon;
    return nullptr;
}

void QtDesktopShell::removeTrayIcon(const QString& id)
{
    // Taken out of the map first, so the id is free at once. The icon is deleted later because the
    // removal may come from its own click handler.
    if (QSystemTrayIcon* icon = m_trayIcons.take(id)) {
        icon->hide();
        icon->deleteLater();
    }
}

QImage QtDesktopShell::applicationIcon() const
{
    return loadApplicationIcon();
}

void QtDesktopShell::showNotification(const QString& title, const QString& body, NotificationFailureHandler onFailure,
                                      const NoticeActions& actions, NoticeActionHandler onAction)
{
    m_notifier->show(title, body, std::move(onFailure), actions, std::move(onAction));
}

bool QtDesktopShell::isLoginItemRegistered() const
{
    return m_loginItem.isRegistered();
}

bool QtDesktopShell::registerLoginItem()
{
    return m_loginItem.add();
}

bool QtDesktopShell::unregisterLoginItem()
{
    return m_loginItem.remove();
}

bool QtDesktopShell::openUrl(const QUrl& url, QString* error)
{
    QString failure;
    // The refusal is checked first, so a refused address is never handed to the desktop. On
    // success `error` is left untouched.
    if (const auto refusal = urlRefusal(url))
        failure = *refusal;
    else if (!QDesktopServices::openUrl(url))
        failure = QStringLiteral("No program opened \"%1\"").arg(url.toString());
    if (failure.isEmpty())
        return true;
    qCWarning(lcShell, "%s", qUtf8Printable(failure));
    if (error)
        *error = failure;
    return false;
}

void QtDesktopShell::querySystemIdleTime(const QObject* receiver, IdleTimeHandler onAnswer)
{
    m_idleTimeSource->queryIdleMs(
        [receiver = QPointer<const QObject>(receiver), onAnswer = std::move(onAnswer)](std::optional<quint32> idle) {
            // The answer may come long after the question, when the receiver has been deleted. A
            // null receiver passed in gets no answer either.
            if (receiver)
                onAnswer(idle);
        });
}

bool QtDesktopShell::prefersDarkAppearance() const
{
    if (const auto dark = m_appearance->prefersDark())
        return *dark;
    // Until the desktop tells its preference, the window background decides, on a scale of 0 to
    // 255: a grey of 32 counts as dark, one of 240 as light.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void QtDesktopShell::watchSession()
{
    // Further calls change nothing once a watcher exists. Where none could be created, each call
    // tries again.
    if (m_sessionWatcher)
        return;
    m_sessionWatcher = createSessionWatcher();
    if (!m_sessionWatcher) {
        qCInfo(lcShell, "The session's lock and sleep cannot be seen on this desktop");
        return;
    }
    connect(m_sessionWatcher.get(), &SessionWatcher::lockChanged, this, &DesktopShell::sessionLockChanged);
    connect(m_sessionWatcher.get(), &SessionWatcher::sleepChanged, this, &DesktopShell::sleepChanged);
    // Started after both connections, so that nothing reported during the start is missed.
    m_sessionWatcher->start();
}

// Answers false until watchSession() has been called, and where the desktop has no watcher.
bool QtDesktopShell::isSessionLocked() const
{
    return m_sessionWatcher && m_sessionWatcher->isLocked();
}

void QtDesktopShell::watchDoNotDisturb(bool on)
{
    // A flag rather than a test of the pointers, since null is a valid answer: the watchers are
    // created, and their absence logged, only at the first switch to on. Switching off before that
    // finds no watcher and does nothing; later it stops them but keeps them for the next start.
    if (on && !m_doNotDisturbAskedFor) {
        m_doNotDisturbAskedFor = true;
        // Read when a break comes near, so nothing here needs to hear of their changes.
        m_fullscreenWatcher = createFullscreenWatcher();
        if (!m_fullscreenWatcher)
            qCInfo(lcShell, "Do not disturb: fullscreen windows cannot be seen on this desktop");
        m_recordingWatcher = createRecordingWatcher();
        if (!m_recordingWatcher)
            qCInfo(lcShell, "Do not disturb: calls cannot be seen on this desktop");
    }
    if (m_fullscreenWatcher)
        on ? m_fullscreenWatcher->start() : m_fullscreenWatcher->stop();
    if (m_recordingWatcher)
        on ? m_recordingWatcher->start() : m_recordingWatcher->stop();
}

std::optional<QRect> QtDesktopShell::fullscreenWindow() const
{
    return m_fullscreenWatcher ? m_fullscreenWatcher->fullscreenWindow() : std::nullopt;
}

bool QtDesktopShell::isCallRunning() const
{
    return m_recordingWatcher && m_recordingWatcher->isRecording();
}

bool QtDesktopShell::chooseSaveFile(const QString& title, const QString& suggestedName,
                                    std::function<void(const SaveFileAnswer& answer)> chosen)
{
    // The platform is asked for a chooser once, and an answer of none is remembered as well.
    // Without a chooser this returns false and leaves `chosen` uncalled.
    if (!std::exchange(m_fileChooserAskedFor, true))
        m_fileChooser = createFileChooser();
    return m_fileChooser && m_fileChooser->chooseSaveFile(title, suggestedName, std::move(chosen));
}
