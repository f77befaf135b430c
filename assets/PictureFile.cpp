// SPDX-License-Identifier: GPL-3.0-or-later
#include "assets/PictureFile.h"

#include <QFileInfo>
#include <QImageReader>

QImage readPictureFile(const QString& path)
{
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // Told not to guess: guessing loads every image plugin to ask it, the SVG one among them.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}
