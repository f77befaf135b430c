// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceWindows.h"

#include "app/MainServices.h"
#include "app/SoundUnlockListeners.h"
#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "shell/DesktopShell.h"
#include "shell/FreedHeap.h"
#include "ui/InterfaceLog.h"
#include "ui/InterfaceWindow.h"
#include "ui/Program.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

// Opens windows by role and ties the life of one shared QML engine to the views using it. create()
// picks the role from the page address, gives the window its stores, has showView() build the view
// and watchView() count it. When a counted window is destroyed, or a break view is prepared with
// none open, releaseWhenUnused() starts the single-shot timer that leads to release(). A window
// opened in between stops that timer, and engine() builds a new engine after a release.
InterfaceWindows::InterfaceWindows(const ProgramParts& parts, Program& program, ViewReleaseDelays delays,
                                   QObject* parent)
    : QObject(parent), m_parts(parts), m_program(program), m_delays(delays)
{
    m_release.setSingleShot(true);
    connect(&m_release, &QTimer::timeout, this, &InterfaceWindows::release);
}

// Defined here, where QQmlEngine and QQmlComponent are complete types, as the header's unique_ptr
// members need to delete them.
InterfaceWindows::~InterfaceWindows() = default;

QUrl InterfaceWindows::viewOf(WindowRole role)
{
    switch (role) {
    case WindowRole::Tray:
        return QUrl(QStringLiteral("qrc:/qt/qml/Restova/Tray/TrayPopup.qml"));
    case WindowRole::Break:
        return QUrl(QStringLiteral("qrc:/qt/qml/Restova/Break/BreakScreen.qml"));
    case WindowRole::Main:
        break;
    }
    return QUrl(QStringLiteral("qrc:/qt/qml/Restova/Main/MainLayout.qml"));
}

QWindow* InterfaceWindows::create(const QString& label, const QString& pageAddress)
{
    const WindowRole role = windowRoleOf(pageAddress);
    MainServices* services = m_program.mainServices();
    // Only the main window needs the services; tray and break windows get stores of their own, so
    // they open without them.
    if (role == WindowRole::Main && !services) {
        qCWarning(lcInterface, "The program's services are not running; the main window cannot be shown");
        return nullptr;
    }

    auto* window = new InterfaceWindow;
    new SoundUnlockListeners(window, [this] {
        if (AudioService* audio = m_program.audio())
            audio->unlock();
    });
    SettingsStore* settings = nullptr;
    BreakStore* breaks = nullptr;
    if (role == WindowRole::Main) {
        settings = &services->settings();
        breaks = &services->breaks();
        services->setMainWindow(window);
    } else {
        DesktopShell& shell = m_parts.shell;
        settings = new SettingsStore(
            m_parts.store, [&shell] { return shell.prefersDarkAppearance(); }, window);
        breaks = new BreakStore(m_parts.store, window);
    }
    // Connected before the theme is applied below: a signal emitted earlier would not reach the
    // window.
    connect(settings, &SettingsStore::themeApplied, window, &InterfaceWindow::setDark);
    // Applied before the desktop told its preference, "system" was a guess: applied again once it is known.
    connect(&m_parts.shell, &DesktopShell::appearancePreferenceArrived, window, [settings] {
        if (settings->theme() == ThemeChoice::System)
            settings->applyTheme();
    });
    if (role == WindowRole::Main) {
        // Loaded at start; the theme held now, applied without storing it.
        settings->applyTheme();
    } else {
        // Both loads finish here, before anything of the role is drawn.
        settings->loadSettings();
        breaks->loadBreaks();
    }
    // The popup draws its own rounded panel on a see-through page.
    if (role == WindowRole::Tray)
        window->setColor(Qt::transparent);
    const bool shown = showView(window, role, {settings, breaks, label, pageAddress});
    if (!shown && role == WindowRole::Break) {
        // An empty full-screen window that stays on top and may not be closed would lock the user out.
        delete window;
        // The attempt may have made the engine, and this window was never counted, so nothing else
        // here would start the release timer.
        releaseWhenUnused();
        return nullptr;
    }
    if (role == WindowRole::Break)
        // Its break has come: what was prepared goes with this opening's views.
        m_preparedBreakHeld = QDeadlineTimer();
    watchView(window);
    return window;
}

void InterfaceWindows::prepareBreakView()
{
    // Renewed on each call, also when the component is already there, so a repeated notice extends
    // the hold.
    m_preparedBreakHeld.setRemainingTime(m_delays.preparedBreakMs);
    if (!m_preparedBreak) {
        const QUrl url = viewOf(WindowRole::Break);
        m_preparedBreak = std::make_unique<QQmlComponent>(&engine(), url, QQmlComponent::PreferSynchronous);
        if (m_preparedBreak->isError())
            qCWarning(lcInterface).noquote()
                << "The view" << url.toString() << "could not be prepared:" << m_preparedBreak->errorString();
    }
    releaseWhenUnused();
}

void InterfaceWindows::watchView(QWindow* window)
{
    ++m_liveViews;
    m_release.stop();
    // The destroyed signal comes from the QObject base destructor, after ~InterfaceWindow has
    // deleted the view, so the engine is not released under a living view.
    connect(window, &QObject::destroyed, this, [this] {
        --m_liveViews;
        releaseWhenUnused();
    });
}

void InterfaceWindows::releaseWhenUnused()
{
    if (m_liveViews > 0 || !m_engine)
        return;
    // The longer wait wins: with the default delays, 150000 ms left on a prepared break gives
    // 150000, while 4000 left, or an expired hold's 0, gives 10000. Starting a running timer
    // restarts it.
    m_release.start(std::max<qint64>(m_delays.afterLastViewMs, m_preparedBreakHeld.remainingTime()));
}

void InterfaceWindows::release()
{
    if (m_liveViews > 0)
        return;
    // The component was built on the engine, so it goes first.
    m_preparedBreak.reset();
    m_engine.reset();
    returnFreedHeap();
    emit viewsReleased();
}

bool InterfaceWindows::showView(InterfaceWindow* window, WindowRole role, const ViewInputs& inputs)
{
    const QUrl url = viewOf(role);
    QQmlComponent component(&engine(), url, QQmlComponent::PreferSynchronous);
    // Asked first: 6.4 crashes creating a component that failed to load.
    if (!component.isReady()) {
        qCWarning(lcInterface).noquote() << "The view" << url.toString()
                                         << "could not be loaded:" << component.errorString();
        return false;
    }
    // Initial properties are set before the view's bindings first run, so these can already use
    // the stores.
    QObject* view =
        component.createWithInitialProperties({{QStringLiteral("settingsStore"), QVariant::fromValue(inputs.settings)},
                                               {QStringLiteral("breakStore"), QVariant::fromValue(inputs.breaks)},
                                               {QStringLiteral("windowLabel"), inputs.label},
                                               {QStringLiteral("pageAddress"), inputs.pageAddress}});
    // Null both when creation failed and when the root object is not a QQuickItem; deleting a null
    // view below does nothing.
    auto* item = qobject_cast<QQuickItem*>(view);
    if (!item) {
        qCWarning(lcInterface).noquote() << "The view" << url.toString()
                                         << "could not be shown:" << component.errorString();
        delete view;
        return false;
    }
    // The QObject parent makes the window own the item, and ~InterfaceWindow looks for it; the
    // visual parent set next makes it appear in the window.
    item->setParent(window);
    item->setParentItem(window->contentItem());
    QQmlProperty(item, QStringLiteral("anchors.fill")).write(QVariant::fromValue(window->contentItem()));
    item->forceActiveFocus();
    return true;
}

QQmlEngine& InterfaceWindows::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        // The views are static modules compiled into the program.
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    return *m_engine;
}
