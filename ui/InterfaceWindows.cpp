// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceWindows.h"

#include "model/BreakStore.h"
#include "model/SettingsStore.h"
#include "shell/DesktopShell.h"
#include "ui/InterfaceWindow.h"
#include "ui/Program.h"
#include "ui/SoundUnlockListeners.h"

#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

InterfaceWindows::InterfaceWindows(const ProgramParts& parts, Program& program, QObject* parent)
    : QObject(parent), m_parts(parts), m_program(program)
{
}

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
    auto* window = new InterfaceWindow;
    DesktopShell& shell = m_parts.shell;
    auto* settings = new SettingsStore(m_parts.store, [&shell] { return shell.prefersDarkAppearance(); }, window);
    auto* breaks = new BreakStore(m_parts.store, window);
    new SoundUnlockListeners(window, [this] {
        if (AudioService* audio = m_program.audio())
            audio->unlock();
    });
    connect(settings, &SettingsStore::themeApplied, window, &InterfaceWindow::setDark);

    // Both loads finish here, before the role is read and anything of it is drawn.
    settings->loadSettings();
    breaks->loadBreaks();

    const ViewInputs inputs{settings, breaks, label, pageAddress};
    const WindowRole role = windowRoleOf(pageAddress);
    switch (role) {
    case WindowRole::Tray:
        // The popup draws its own rounded panel on a see-through page.
        window->setColor(Qt::transparent);
        showView(window, role, inputs);
        break;
    case WindowRole::Break:
        showView(window, role, inputs);
        break;
    case WindowRole::Main:
        startMain(window, inputs);
        break;
    }
    return window;
}

void InterfaceWindows::startMain(InterfaceWindow* window, const ViewInputs& inputs)
{
    if (m_mainServices) {
        qWarning("The program's services are already running; this window starts none");
        return;
    }
    m_mainServices = new MainServices(m_parts, *inputs.settings, *inputs.breaks, window);
    m_program.setMainServices(m_mainServices);

    // The services need the window known to the shell, which it is once reported created.
    connect(
        &m_parts.shell, &DesktopShell::windowCreated, m_mainServices,
        [services = m_mainServices.data(), label = inputs.label](const QString& created) {
            if (created == label)
                services->start();
        },
        Qt::SingleShotConnection);

    // The frame is built when the window is first shown: a start to the tray alone loads no views.
    auto firstShow = std::make_shared<QMetaObject::Connection>();
    *firstShow = connect(window, &QWindow::visibleChanged, this, [this, window, inputs, firstShow](bool visible) {
        if (!visible)
            return;
        disconnect(*firstShow);
        // The theme held now, applied without storing it.
        inputs.settings->applyTheme();
        showView(window, WindowRole::Main, inputs);
    });
}

void InterfaceWindows::showView(InterfaceWindow* window, WindowRole role, const ViewInputs& inputs)
{
    const QUrl url = viewOf(role);
    QQmlComponent component(&engine(), url, QQmlComponent::PreferSynchronous);
    // Asked first: 6.4 crashes creating a component that failed to load.
    if (!component.isReady()) {
        qWarning().noquote() << "The view" << url.toString() << "could not be loaded:" << component.errorString();
        return;
    }
    QObject* view = component.createWithInitialProperties({{QStringLiteral("settingsStore"), QVariant::fromValue(inputs.settings)},
                                                           {QStringLiteral("breakStore"), QVariant::fromValue(inputs.breaks)},
                                                           {QStringLiteral("windowLabel"), inputs.label},
                                                           {QStringLiteral("pageAddress"), inputs.pageAddress}});
    auto* item = qobject_cast<QQuickItem*>(view);
    if (!item) {
        qWarning().noquote() << "The view" << url.toString() << "could not be shown:" << component.errorString();
        delete view;
        return;
    }
    item->setParent(window);
    item->setParentItem(window->contentItem());
    QQmlProperty(item, QStringLiteral("anchors.fill")).write(QVariant::fromValue(window->contentItem()));
    item->forceActiveFocus();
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
