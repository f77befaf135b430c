// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The 32 x 32 application icon compiled into the program; a null image when it is missing.
QImage loadApplicationIcon();
