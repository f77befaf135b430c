// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Program.h"

#include "app/MainServices.h"
#include "base/Clock.h"
#include "shell/DesktopShell.h"
#include "ui/InterfaceLog.h"

#include <QDebug>
#include <QJSEngine>
#include <QUrl>

namespace {
// Holds the one object through which QML views reach the program. The constructor records the
// instance here, and create() hands that same object to a QML engine asking for the singleton, so
// it must exist by then. Window calls are passed on to the desktop shell, while the scheduler,
// audio and history come from the services set later.
Program* s_instance = nullptr;
}

Program::Program(const Clock& clock, DesktopShell& shell, StatusStore& status, std::function<void()> quitApp,
                 QObject* parent)
    : QObject(parent), m_clock(clock), m_shell(shell), m_status(status), m_quitApp(std::move(quitApp))
{
    Q_ASSERT(!s_instance);
    s_instance = this;
}

Program::~Program()
{
    s_instance = nullptr;
}

Program* Program::create(QQmlEngine*, QJSEngine*)
{
    Q_ASSERT(s_instance);
    // Without this the engine would delete the singleton when it is destroyed, though C++ owns it
    // and a later engine asks for it again.
    QJSEngine::setObjectOwnership(s_instance, QJSEngine::CppOwnership);
    return s_instance;
}

Scheduler* Program::scheduler() const
{
    // m_services is a QPointer, so this is null before the services are set and again after they
    // are destroyed.
    return m_services ? &m_services->scheduler() : nullptr;
}

AudioService* Program::audio() const
{
    return m_services ? &m_services->audio() : nullptr;
}

BreakHistory* Program::history() const
{
    return m_services ? &m_services->history() : nullptr;
}

MainServices* Program::mainServices() const
{
    return m_services;
}

void Program::setMainServices(MainServices* services)
{
    m_services = services;
    // Makes QML bindings on scheduler, audio and history read their values again.
    emit servicesChanged();
}

double Program::now() const
{
    // QML numbers are doubles, which hold whole milliseconds exactly up to 2^53.
    return static_cast<double>(m_clock.nowMs());
}

void Program::showWindow(const QString& label)
{
    m_shell.showWindow(label);
}

void Program::hideWindow(const QString& label)
{
    m_shell.hideWindow(label);
}

void Program::focusWindow(const QString& label)
{
    m_shell.focusWindow(label);
}

void Program::closeWindow(const QString& label)
{
    m_shell.closeWindow(label);
}

bool Program::isTrayAvailable() const
{
    return m_shell.isTrayAvailable();
}

QVariantList Program::monitors() const
{
    QVariantList list;
    for (const MonitorInfo& monitor : m_shell.monitors()) {
        list.append(QVariantMap{{QStringLiteral("name"), monitor.name},
                                {QStringLiteral("x"), monitor.position.x()},
                                {QStringLiteral("y"), monitor.position.y()},
                                {QStringLiteral("width"), monitor.size.width()},
                                {QStringLiteral("height"), monitor.size.height()}});
    }
    return list;
}

bool Program::openUrl(const QString& address)
{
    QString error;
    if (m_shell.openUrl(QUrl(address), &error))
        return true;
    qCWarning(lcInterface).noquote() << error;
    return false;
}

void Program::quitApp()
{
    m_quitApp();
}
