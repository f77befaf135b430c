// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWindow;

// Makes the native window for a window the shell creates; the page address carries its role.
QWindow* createInterfaceWindow(const QString& label, const QString& pageAddress);
