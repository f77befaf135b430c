// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/BreakHistory.h"
#include "scheduler/AudioService.h"
#include "scheduler/Scheduler.h"
#include "scheduler/StatusStore.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Clock;
class DesktopShell;
class MainServices;
class QJSEngine;
class QQmlEngine;

// What every window's views share: the one live status, the scheduler, the sound and the break history, the
// wall clock and the desktop's window operations. C++ owns the one instance; QML reaches it as `Program`.
class Program : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(StatusStore* status READ status CONSTANT)
    Q_PROPERTY(Scheduler* scheduler READ scheduler NOTIFY servicesChanged)
    Q_PROPERTY(AudioService* audio READ audio NOTIFY servicesChanged)
    // Null until the services are set.
    Q_PROPERTY(BreakHistory* history READ history NOTIFY servicesChanged)

public:
    Program(const Clock& clock, DesktopShell& shell, StatusStore& status, std::function<void()> quitApp,
            QObject* parent = nullptr);
    ~Program() override;

    static Program* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    StatusStore* status() const { return &m_status; }
    Scheduler* scheduler() const;
    AudioService* audio() const;
    BreakHistory* history() const;
    // Set once, when the interface is loaded.
    void setMainServices(MainServices* services);
    MainServices* mainServices() const;

    // Wall-clock milliseconds since the epoch.
    Q_INVOKABLE double now() const;
    // The same clock for C++ parts of the views.
    const Clock& clock() const { return m_clock; }
    // The desktop, for C++ parts of the views that ask it more than a window operation.
    DesktopShell& shell() const { return m_shell; }
    Q_INVOKABLE void showWindow(const QString& label);
    Q_INVOKABLE void hideWindow(const QString& label);
    Q_INVOKABLE void focusWindow(const QString& label);
    Q_INVOKABLE void closeWindow(const QString& label);
    // Whether the desktop has a notification area to show the tray icon in.
    Q_INVOKABLE bool isTrayAvailable() const;
    // Each monitor as {name, x, y, width, height} in physical pixels, in the desktop's order.
    Q_INVOKABLE QVariantList monitors() const;
    // False, and logged, when the address cannot be opened.
    Q_INVOKABLE bool openUrl(const QString& address);
    // The native quit command: the process ends with code 0.
    Q_INVOKABLE void quitApp();

signals:
    void servicesChanged();

private:
    const Clock& m_clock;
    DesktopShell& m_shell;
    StatusStore& m_status;
    std::function<void()> m_quitApp;
    QPointer<MainServices> m_services;
};
