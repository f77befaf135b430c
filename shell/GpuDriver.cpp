// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/GpuDriver.h"

#include <QByteArray>

void keepGpuDriverUnloaded()
{
#ifdef Q_OS_LINUX
    // Otherwise the X11 platform loads the OpenGL driver at start-up, whether or not anything uses it.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
#endif
}
