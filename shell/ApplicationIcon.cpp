// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ApplicationIcon.h"

#include "assets/PictureFile.h"

QImage loadApplicationIcon()
{
    // Read once: the window icon, the tray icon and the notifier's icon all ask for it at start.
    static const QImage icon = readPictureFile(QStringLiteral(":/restova/icons/restova-32.png"));
    return icon;
}
