// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ApplicationIcon.h"

QImage loadApplicationIcon()
{
    return QImage(QStringLiteral(":/restova/icons/restova-32.png"));
}
