// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TrayController.h"

#include "app/AppLog.h"
#include "app/TrayPlacement.h"
#include "base/Clock.h"
#include "model/SettingsStore.h"

#include <QDebug>

namespace {

// Keeps the tray icon in step with its setting and opens, places and hides the popup window that
// belongs to it. start() connects the signals and creates the icon; settings updates then create
// or remove it. A click goes through onTrayClick(), which creates the popup if there is none and
// otherwise toggles it. Losing the focus also hides the popup, and the time of that hide lets the
// next click be recognised as its cause. After each request the shell is asked for the actual
// state, and a mismatch is logged.
const QString trayId = QString::fromLatin1(TrayController::trayIconId);
const QString popup = QString::fromLatin1(TrayController::popupLabel);

void logFailure(const char* what, const QString& error)
{
    qCWarning(lcTray).noquote() << what << error;
}

} // namespace

TrayController::TrayController(DesktopShell& shell, SettingsStore& settings, const Clock& clock, QObject* parent)
    : QObject(parent), m_shell(shell), m_settings(settings), m_clock(clock)
{
}

WindowOptions TrayController::popupOptions()
{
    WindowOptions options;
    options.title = QStringLiteral("Restova Tray");
    options.width = TrayPlacement::popupWidth;
    options.height = TrayPlacement::popupHeight;
    // Created hidden so that togglePopup(), called once the window is reported, takes the showing
    // branch and places it first; a visible window would be hidden instead.
    options.visible = false;
    options.releaseWhenHiddenForMs = hiddenViewKeptForMs;
    options.decorations = false;
    options.transparent = true;
    options.alwaysOnTop = true;
    options.skipTaskbar = true;
    options.resizable = false;
    options.center = false;
    return options;
}

void TrayController::start()
{
    // Calling again makes no second set of connections but still tries to create the icon if it is
    // missing.
    if (!m_started) {
        m_started = true;
        connect(&m_settings, &SettingsStore::settingsUpdated, this, &TrayController::onSettingsUpdated);
        connect(&m_shell, &DesktopShell::windowCreated, this, &TrayController::onWindowCreated);
        connect(&m_shell, &DesktopShell::windowFocusLost, this, &TrayController::onWindowFocusLost);
    }
    initTray();
}

void TrayController::onSettingsUpdated(const QStringList& fields)
{
    // Acts on every update that carries the field, changed or not.
    if (!fields.contains(QLatin1String("showSystemTrayIcon")))
        return;
    if (m_settings.settings().showSystemTrayIcon)
        initTray();
    else
        destroyTray();
}

void TrayController::initTray()
{
    // m_creatingIcon covers the time inside createTrayIcon(), when m_initialised is still false
    // and a nested call would otherwise create a second icon.
    if (m_initialised || m_creatingIcon || !m_settings.settings().showSystemTrayIcon)
        return;
    m_creatingIcon = true;
    if (!m_shell.hasTrayIcon(trayId)) {
        m_shell.createTrayIcon(trayId, QStringLiteral("Restova"), m_shell.applicationIcon(),
                               [this](QPoint position) { onTrayClick(position); });
    }
    m_creatingIcon = false;
    if (!m_shell.hasTrayIcon(trayId)) {
        logFailure("Failed to initialize Tray", QStringLiteral("the desktop holds no icon %1").arg(trayId));
        // m_initialised stays false, so the next update carrying the setting tries again.
        return;
    }
    m_initialised = true;
}

void TrayController::destroyTray()
{
    if (!m_initialised)
        return;
    m_shell.removeTrayIcon(trayId);
    if (m_shell.hasTrayIcon(trayId)) {
        logFailure("Failed to destroy tray", QStringLiteral("the desktop still holds the icon %1").arg(trayId));
        // Still counted as present, so a later update that turns the setting off can try the
        // removal again.
        return;
    }
    m_initialised = false;
}

void TrayController::onTrayClick(QPoint physicalPosition)
{
    // Pressing on the icon takes the focus from the popup, which hides; the click arriving after that is the same
    // one, and showing the popup again would undo the hide it asked for.
    if (clickTookTheFocus())
        return;
    // Clicks while the popup is being created make no second window; it opens once, at the latest click.
    if (m_clickAwaitingPopup) {
        m_clickAwaitingPopup = physicalPosition;
        return;
    }
    if (m_shell.hasWindow(popup)) {
        togglePopup(physicalPosition);
        return;
    }
    // Stored before the window is asked for, because the shell may report its creation from inside
    // createWindow(), and onWindowCreated() ignores a popup with no click waiting.
    m_clickAwaitingPopup = physicalPosition;
    m_shell.createWindow(popup, QString::fromLatin1(popupAddress), popupOptions());
    if (!m_shell.hasWindow(popup)) {
        // A click left waiting would make every later click only replace the position, and
        // creation would never be tried again.
        m_clickAwaitingPopup.reset();
        logFailure("Failed to toggle tray window", QStringLiteral("the window %1 could not be created").arg(popup));
    }
}

bool TrayController::clickTookTheFocus()
{
    // Reading the time also clears it, so one hide can swallow one click at most.
    const std::optional<qint64> hiddenAt = std::exchange(m_hiddenOnFocusLossAtMs, std::nullopt);
    if (!hiddenAt)
        return false;
    const qint64 sinceHidden = m_clock.nowMs() - *hiddenAt;
    // A clock set back gives a negative difference: hidden at 5000 and clicked at 4000 is -1000,
    // which counts as a new click.
    return sinceHidden >= 0 && sinceHidden < clickTookFocusWithinMs;
}

void TrayController::onWindowCreated(const QString& label)
{
    if (label != popup || !m_clickAwaitingPopup)
        return;
    // Taken out before toggling, so later clicks go to the existing window instead of being held
    // as waiting.
    const QPoint click = *std::exchange(m_clickAwaitingPopup, std::nullopt);
    togglePopup(click);
}

void TrayController::togglePopup(QPoint physicalPosition)
{
    if (!m_shell.isWindowVisible(popup)) {
        showPopupAt(physicalPosition);
        return;
    }
    m_shell.hideWindow(popup);
    if (m_shell.isWindowVisible(popup))
        logFailure("Failed to toggle tray window", QStringLiteral("the window %1 did not hide").arg(popup));
}

void TrayController::showPopupAt(QPoint physicalPosition)
{
    // Without a monitor the popup stays where it was last placed.
    if (const std::optional<MonitorInfo> monitor = m_shell.currentMonitor(QString::fromLatin1(mainWindowLabel)))
        m_shell.moveWindow(popup, TrayPlacement::popupPosition(physicalPosition, monitor->size));
    // Shown only after the move, so it does not appear at its former place first.
    m_shell.showWindow(popup);
    m_shell.focusWindow(popup);
    if (!m_shell.isWindowVisible(popup))
        logFailure("Failed to toggle tray window", QStringLiteral("the window %1 did not show").arg(popup));
}

void TrayController::onWindowFocusLost(const QString& label)
{
    // A popup that togglePopup() has already hidden stops here, so no time is noted and the next
    // click can open it.
    if (label != popup || !m_shell.isWindowVisible(popup))
        return;
    m_shell.hideWindow(popup);
    if (m_shell.isWindowVisible(popup)) {
        logFailure("Failed to hide tray window", QStringLiteral("the window %1 did not hide").arg(popup));
        return;
    }
    // Noted only for a hide that worked; clickTookTheFocus() measures from here.
    m_hiddenOnFocusLossAtMs = m_clock.nowMs();
}
