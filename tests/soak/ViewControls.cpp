// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewControls.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// Searches depth first: a child's whole subtree is looked through before its next sibling, and
// `item` itself is never compared.
QQuickItem* findBelow(QQuickItem* item, const QString& objectName)
{
    // Drawn items that are no QObject children (a Repeater's) are looked for too.
    for (QQuickItem* child : item->childItems()) {
        if (child->objectName() == objectName)
            return child;
        if (QQuickItem* found = findBelow(child, objectName))
            return found;
    }
    return nullptr;
}

} // namespace

QList<QQuickWindow*> ViewControls::shownWindows(const QString& title)
{
    QList<QQuickWindow*> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        // The cast gives null for a top-level window that is not a Qt Quick one, so it is tested
        // before any use.
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (quick && quick->isVisible() && quick->title() == title)
            shown.append(quick);
    }
    return shown;
}

QQuickItem* ViewControls::find(QQuickWindow* window, const QString& objectName)
{
    // The QObject tree is searched first, and the visual tree only when that finds nothing.
    // Visibility plays no part, so the result may be a hidden item.
    if (QQuickItem* found = window->findChild<QQuickItem*>(objectName))
        return found;
    return findBelow(window->contentItem(), objectName);
}

bool ViewControls::shows(QQuickWindow* window, const QString& objectName)
{
    // An item is visible only with every item it sits in.
    const QQuickItem* control = find(window, objectName);
    return control && control->isVisible() && control->width() > 0 && control->height() > 0;
}

bool ViewControls::click(QQuickWindow* window, const QString& objectName)
{
    if (!shows(window, objectName))
        return false;
    QQuickItem* control = find(window, objectName);
    // The item's own centre is mapped to window coordinates: an untransformed 100 by 40 item at
    // (10, 20) is clicked at (60, 40).
    const QPointF centre = control->mapToScene(QPointF(control->width() / 2, control->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}
