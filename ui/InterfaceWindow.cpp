// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceWindow.h"

#include "ForbiddenCursor.h"

#include <QMouseEvent>
#include <QQuickItem>

InterfaceWindow::~InterfaceWindow()
{
    // The view goes before the window's records, which it reads until its end.
    const QList<QQuickItem*> items = contentItem()->childItems();
    for (QQuickItem* item : items) {
        if (item->parent() == this)
            delete item;
    }
}

void InterfaceWindow::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

bool InterfaceWindow::event(QEvent* event)
{
    if (event->type() != QEvent::MouseMove)
        return QQuickWindow::event(event);

    // Qt sets the cursor only when the item it follows changes; showing its choice again first lets this move
    // replace it, or keep it, as Qt means.
    if (m_forbidding)
        setCursor(m_viewCursor);
    const bool handled = QQuickWindow::event(event);
    m_forbidding = showsForbiddenCursor(contentItem(), static_cast<QMouseEvent*>(event)->scenePosition());
    if (m_forbidding) {
        m_viewCursor = cursor();
        setCursor(Qt::ForbiddenCursor);
    }
    return handled;
}
