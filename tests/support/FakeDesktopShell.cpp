// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktopShell.h"
#include "NoticeActionPress.h"

#include "shell/UrlPolicy.h"

#include <QTest>

// Logs what is asked of the desktop and keeps just enough state to answer later queries. Requests
// that are logged are logged before any check, so refused and failing ones show up too. A window's
// label stays in m_windows from createWindow() until fireDestroyed() or fireFailed(); an allowed
// close only hides it and lists it as closing. Idle queries and save choosers wait in queues and
// are taken out before their callbacks run, so a callback can ask again.
void FakeDesktopShell::createWindow(const QString& label, const QString& pageAddress, const WindowOptions& options)
{
    m_windowRequests << QStringLiteral("create ") + label;
    // As on the real desktop, a label stays taken until its window's destroyed notice.
    if (m_windows.contains(label)) {
        qWarning("A window labelled %s already exists", qUtf8Printable(label));
        return;
    }
    m_createdWindows << CreatedWindow{label, pageAddress, options};
    // Starts out shown or hidden as the options say. The created notice does not come from here
    // but from fireCreated().
    m_windows.insert(label, {options, options.visible});
}

bool FakeDesktopShell::hasWindow(const QString& label) const
{
    return m_windows.contains(label);
}

void FakeDesktopShell::showWindow(const QString& label, const QByteArray& activationToken)
{
    QString request = QStringLiteral("show ") + label;
    if (!activationToken.isEmpty())
        request += QStringLiteral(" with token ") + QString::fromLatin1(activationToken);
    m_windowRequests << request;
    // Without this check, operator[] would insert an unknown label, and hasWindow() would then
    // report a window nobody created.
    if (m_windows.contains(label))
        m_windows[label].visible = true;
}

void FakeDesktopShell::hideWindow(const QString& label)
{
    m_windowRequests << QStringLiteral("hide ") + label;
    if (m_windows.contains(label))
        m_windows[label].visible = false;
}

void FakeDesktopShell::focusWindow(const QString& label)
{
    m_windowRequests << QStringLiteral("focus ") + label;
}

bool FakeDesktopShell::isWindowVisible(const QString& label) const
{
    // An unknown label yields a value-initialised Window, so the answer is false.
    return m_windows.value(label).visible;
}

void FakeDesktopShell::moveWindow(const QString& label, QPoint physicalTopLeft)
{
    m_windowRequests << QStringLiteral("move %1 %2,%3").arg(label).arg(physicalTopLeft.x()).arg(physicalTopLeft.y());
}

void FakeDesktopShell::closeWindow(const QString& label)
{
    m_windowRequests << QStringLiteral("close ") + label;
    // Unlike fireCloseRequest(), this skips the closable option, so the program can close a window
    // that refuses the user. The close handler can still refuse.
    closeIfAllowed(label);
}

void FakeDesktopShell::setCloseHandler(const QString& label, CloseHandler handler)
{
    // Replaces an earlier handler. The label needs no window yet.
    m_closeHandlers.insert(label, std::move(handler));
}

bool FakeDesktopShell::closeIfAllowed(const QString& label)
{
    if (!m_windows.contains(label))
        return false;
    // A copy, so the handler may replace its own entry while it runs. With no handler the close is
    // allowed.
    const CloseHandler handler = m_closeHandlers.value(label);
    if (handler && !handler())
        return false;
    m_windows[label].visible = false;
    m_closingWindows << label;
    return true;
}

QList<MonitorInfo> FakeDesktopShell::monitors() const
{
    return m_monitors;
}

std::optional<MonitorInfo> FakeDesktopShell::currentMonitor(const QString& label) const
{
    // The monitor entry is not dropped with the window, so a label created again finds the monitor
    // set earlier.
    if (!m_windows.contains(label) || !m_windowMonitors.contains(label))
        return std::nullopt;
    return m_windowMonitors.value(label);
}

bool FakeDesktopShell::hasTrayIcon(const QString& id) const
{
    return m_trayIcons.contains(id);
}

void FakeDesktopShell::createTrayIcon(const QString& id, const QString& tooltip, const QImage& image,
                                      TrayClickHandler onClick)
{
    m_createdTrayIcons << id;
    // The step is emptied before it runs, so an icon created inside it does not run it again. At
    // this point a new id is logged but hasTrayIcon() is still false.
    if (m_whileCreatingTrayIcon)
        std::exchange(m_whileCreatingTrayIcon, {})();
    if (!m_trayRefusesIcons)
        m_trayIcons.insert(id, {tooltip, image, std::move(onClick)});
}

void FakeDesktopShell::removeTrayIcon(const QString& id)
{
    m_removedTrayIcons << id;
    if (!m_trayKeepsRemovedIcons)
        m_trayIcons.remove(id);
}

QImage FakeDesktopShell::applicationIcon() const
{
    return m_applicationIcon;
}

// A failure carries the error text as it was at the call, so changing the error later does not
// alter one already queued. It needs a running event loop to arrive, and is dropped if this object
// is destroyed first.
void FakeDesktopShell::showNotification(const QString& title, const QString& body, NotificationFailureHandler onFailure,
                                        const NoticeActions& actions, NoticeActionHandler onAction)
{
    m_notifications << Notification{title, body, actions};
    // Replaced even by an empty handler, so a key press never reaches the handler of an older
    // notification.
    m_lastNotificationAction = std::move(onAction);
    // Like the real one, a failure arrives after the call has returned.
    if (!m_notificationError.isEmpty() && onFailure)
        QMetaObject::invokeMethod(
            this, [onFailure = std::move(onFailure), error = m_notificationError] { onFailure(error); },
            Qt::QueuedConnection);
}

bool FakeDesktopShell::pressNotificationAction(const QString& key)
{
    return !m_notifications.isEmpty() &&
           pressNoticeAction(m_notifications.last().actions, m_lastNotificationAction, key);
}

bool FakeDesktopShell::isLoginItemRegistered() const
{
    return m_loginItemRegistered;
}

bool FakeDesktopShell::registerLoginItem()
{
    m_loginItemRequests << QStringLiteral("register");
    if (m_loginItemFailing)
        return false;
    m_loginItemRegistered = true;
    return true;
}

bool FakeDesktopShell::unregisterLoginItem()
{
    m_loginItemRequests << QStringLiteral("unregister");
    if (m_loginItemFailing)
        return false;
    m_loginItemRegistered = false;
    return true;
}

bool FakeDesktopShell::openUrl(const QUrl& url, QString* error)
{
    // Refused addresses are listed too, so an entry here does not mean the call returned true.
    m_openedUrls << url;
    const auto refusal = urlRefusal(url);
    if (refusal && error)
        *error = *refusal;
    return !refusal;
}

void FakeDesktopShell::querySystemIdleTime(const QObject* receiver, IdleTimeHandler onAnswer)
{
    // Queued even when not held, so both cases share one path. Once holding is turned off, the
    // next query also releases those still waiting.
    m_heldIdleQueries.append({receiver, std::move(onAnswer)});
    if (!m_idleAnswersHeld)
        answerIdleQueries();
}

bool FakeDesktopShell::prefersDarkAppearance() const
{
    return m_prefersDark;
}

void FakeDesktopShell::answerIdleQueries()
{
    // Taken first: an answer may lead to a new question.
    const QList<HeldIdleQuery> queries = std::exchange(m_heldIdleQueries, {});
    for (const HeldIdleQuery& query : queries) {
        // The QPointer turns null when the receiver is destroyed, and its answer is then dropped.
        if (query.receiver)
            query.onAnswer(m_idleTimeMs);
    }
}

void FakeDesktopShell::answerAppearance(bool dark)
{
    // Set before the signal, so a slot that calls prefersDarkAppearance() reads the new value.
    m_prefersDark = dark;
    emit appearancePreferenceArrived();
}

void FakeDesktopShell::fireCreated(const QString& label)
{
    emit windowCreated(label);
}

void FakeDesktopShell::fireDestroyed(const QString& label)
{
    // The label is freed before the signal, so a slot can create a window with it again.
    m_windows.remove(label);
    m_closeHandlers.remove(label);
    m_closingWindows.removeAll(label);
    emit windowDestroyed(label);
}

void FakeDesktopShell::fireFailed(const QString& label)
{
    m_windows.remove(label);
    m_closeHandlers.remove(label);
    emit windowFailed(label);
}

bool FakeDesktopShell::fireCloseRequest(const QString& label)
{
    // An unknown label ends in false whatever the default of closable is, because closeIfAllowed()
    // checks for the window itself.
    if (!m_windows.value(label).options.closable)
        return false;
    return closeIfAllowed(label);
}

void FakeDesktopShell::fireFocusLost(const QString& label)
{
    emit windowFocusLost(label);
}

void FakeDesktopShell::clickTrayIcon(const QString& id, QPoint physicalPosition)
{
    // A copy, so the click handler can remove its own icon while it runs.
    const TrayIcon icon = m_trayIcons.value(id);
    QVERIFY2(icon.onClick, qPrintable(QStringLiteral("no tray icon %1 with a click handler").arg(id)));
    icon.onClick(physicalPosition);
}

void FakeDesktopShell::watchSession()
{
    m_watchingSession = true;
}

bool FakeDesktopShell::isSessionLocked() const
{
    return m_sessionLocked;
}

void FakeDesktopShell::setSessionLocked(bool locked)
{
    // Announced even when the value is unchanged or watchSession() was not called.
    m_sessionLocked = locked;
    emit sessionLockChanged(locked);
}

void FakeDesktopShell::watchDoNotDisturb(bool on)
{
    m_watchingDoNotDisturb = on;
}

std::optional<QRect> FakeDesktopShell::fullscreenWindow() const
{
    // What the test set stays hidden until the program turns watching on.
    return m_watchingDoNotDisturb ? m_fullscreenWindow : std::nullopt;
}

bool FakeDesktopShell::isCallRunning() const
{
    return m_watchingDoNotDisturb && m_callRunning;
}

bool FakeDesktopShell::chooseSaveFile(const QString& title, const QString& suggestedName,
                                      std::function<void(const SaveFileAnswer& answer)> chosen)
{
    m_saveFileRequests << SaveFileRequest{title, suggestedName};
    // On false the callback is dropped and will not be called.
    if (!m_fileChooserAvailable)
        return false;
    m_openSaveFileChoosers << std::move(chosen);
    return true;
}

bool FakeDesktopShell::answerSaveFile(const SaveFileAnswer& answer)
{
    if (m_openSaveFileChoosers.isEmpty())
        return false;
    // Taken off first: the answer may open another chooser.
    const SaveFileChosen chosen = m_openSaveFileChoosers.takeFirst();
    // An empty callback still counts as an answered chooser.
    if (chosen)
        chosen(answer);
    return true;
}
