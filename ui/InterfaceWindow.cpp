// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InterfaceWindow.h"

void InterfaceWindow::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}
