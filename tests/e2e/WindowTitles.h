// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Restova's windows as the desktop sees them: patterns for their titles.
namespace WindowTitles {
inline const QString main = QStringLiteral("^Restova$");
inline const QString trayPopup = QStringLiteral("^Restova Tray$");
inline const QString breakWindow = QStringLiteral("^Break Time$");
} // namespace WindowTitles
