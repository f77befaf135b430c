// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Renderer.h"

#include <QQuickWindow>

void useSoftwareRenderer()
{
#ifdef Q_OS_LINUX
    // Otherwise the X11 platform loads the OpenGL driver at start-up, whether or not anything uses it.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
#endif
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
