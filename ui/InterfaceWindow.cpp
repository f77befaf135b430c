// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceWindow.h"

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
