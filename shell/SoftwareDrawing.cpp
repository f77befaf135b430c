// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SoftwareDrawing.h"

#include <QByteArray>

void prepareSoftwareDrawing()
{
#ifdef Q_OS_LINUX
    // Otherwise the X11 platform loads the OpenGL driver at start-up, whether or not anything uses it.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Frames go to the X server inside the request instead of through shared memory, whose completion notice
    // costs a round trip and two wake-ups every frame: a ticking countdown then draws with about a fifth less
    // CPU and half the wake-ups. The frame buffer is as large either way; it is only no longer shared.
    qputenv("QT_XCB_NO_MITSHM", "1");
#endif
}
