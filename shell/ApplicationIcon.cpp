// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ApplicationIcon.h"

#include <QImageReader>

QImage loadApplicationIcon()
{
    // Read once: the window icon, the tray icon and the notifier's icon all ask for it at start.
    static const QImage icon = [] {
        QImageReader reader(QStringLiteral(":/restova/icons/restova-32.png"), "png");
        // Told not to guess: guessing loads every image plugin to ask it, the SVG one among them.
        reader.setAutoDetectImageFormat(false);
        return reader.read();
    }();
    return icon;
}
