// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/InterfaceWindow.h"

#include <QQuickWindow>

QWindow* createInterfaceWindow(const QString&, const QString&)
{
    // No views are loaded yet, so every role gets an empty scene.
    return new QQuickWindow;
}
