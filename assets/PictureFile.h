// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// The picture at path (a file or a resource), read in the format its suffix names; a null image when it cannot
// be read.
QImage readPictureFile(const QString& path);
