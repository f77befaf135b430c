// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewHarness.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlError>
#include <QQmlExpression>
#include <QQmlExtensionPlugin>

// Builds the program's parts around a fake clock, a fake desktop and a temporary store, and opens
// real windows on them for the view tests. open() records a window with the fake desktop, has
// InterfaceWindows create it and keeps a guarded pointer that the destructor deletes; openMain()
// adds the created report and the show. The static helpers then look up drawn items by object
// name, or evaluate a button's variant in its own QML context.
Q_IMPORT_QML_PLUGIN(RestovaPlugin)
Q_IMPORT_QML_PLUGIN(Restova_KitPlugin)

ViewHarness::ViewHarness()
    : store(storeFile.path(), clock),
      history(QFileInfo(storeFile.path()).dir().filePath(QString::fromLatin1(BreakHistory::fileName)), clock),
      status(clock), parts{clock, store, shell, status, audio, history, [this] { ++quitCalls; }, {}},
      program(clock, shell, status, parts.quitApp), windows(parts, program)
{
}

ViewHarness::~ViewHarness()
{
    // This body runs before the members are destroyed, so the windows go while the store, status
    // and services still exist. A window deleted earlier has left a null QPointer, and deleting
    // null does nothing.
    for (const QPointer<InterfaceWindow>& window : std::as_const(m_opened))
        delete window.data();
}

InterfaceWindow* ViewHarness::open(const QString& label, const QString& pageAddress)
{
    // The services are made once, for the first main page opened, and are handed to the program
    // before that window is created.
    if (windowRoleOf(pageAddress) == WindowRole::Main && !services) {
        services = std::make_unique<MainServices>(parts);
        program.setMainServices(services.get());
    }
    // The fake desktop learns of the window, so its notices and requests can name it.
    shell.createWindow(label, pageAddress, WindowOptions{});
    auto* window = static_cast<InterfaceWindow*>(windows.create(label, pageAddress));
    m_opened.append(window);
    return window;
}

InterfaceWindow* ViewHarness::openMain()
{
    InterfaceWindow* window = open(QStringLiteral("main"), QStringLiteral("/"));
    shell.fireCreated(QStringLiteral("main"));
    window->show();
    return window;
}

QQuickItem* ViewHarness::viewOf(InterfaceWindow* window)
{
    const QList<QQuickItem*> children = window->contentItem()->childItems();
    return children.isEmpty() ? nullptr : children.constFirst();
}

bool ViewHarness::hasVariant(QQuickItem* button, const QString& variant)
{
    // Read where the button is declared, whose imports name the kit's variants.
    QQmlExpression expression(qmlContext(button), button,
                              QStringLiteral("variant === ButtonBase.Variant.%1").arg(variant));
    // Set when the expression fails or yields undefined. Either way the button counts as not
    // showing the variant.
    bool undefined = false;
    const QVariant shown = expression.evaluate(&undefined);
    if (expression.hasError())
        qWarning().noquote() << expression.error().toString();
    return !undefined && shown.toBool();
}

QQuickItem* ViewHarness::find(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    if (auto* child = root->findChild<QQuickItem*>(objectName))
        return child;
    // A Repeater's items are no QObject children of it: look through the drawn items too.
    const QList<QQuickItem*> children = root->childItems();
    for (QQuickItem* child : children) {
        if (child->objectName() == objectName)
            return child;
        // Depth first: a match inside an earlier sibling wins over a later sibling itself.
        if (QQuickItem* found = find(child, objectName))
            return found;
    }
    return nullptr;
}
