// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Renderer.h"

#include <QQuickWindow>

// Sets the process-wide graphics API that Qt Quick windows start with.
void useSoftwareRenderer()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
