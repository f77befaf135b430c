// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ApplicationIcon.h"

#include <QImageReader>

QImage loadApplicationIcon()
{
    QImageReader reader(QStringLiteral(":/restova/icons/restova-32.png"), "png");
    // Told not to guess: guessing loads every image plugin to ask it, the SVG one among them.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
