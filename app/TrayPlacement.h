// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>

namespace TrayPlacement {

// The popup's size in logical pixels, which the placement takes as physical ones: they agree at 100 % scale.
constexpr int popupWidth = 260;
constexpr int popupHeight = 380;
constexpr int halfWidth = popupWidth / 2;
constexpr int margin = 10;

// Top-left corner of the popup for a click on the tray icon, in physical pixels. The click is compared with the
// monitor's size as it stands, without the monitor's own position: the popup opens beside the icon, centred
// below or above it, and is pulled in from the right edge.
QPoint popupPosition(QPoint click, QSize monitorSize);

} // namespace TrayPlacement
