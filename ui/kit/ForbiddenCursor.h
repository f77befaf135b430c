// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>

class QQuickItem;

// Whether the pointer at `scenePos` is over a disabled kit control that asks for the not-allowed cursor, by
// declaring `forbiddenCursorWhenDisabled: true`. Qt Quick gives disabled items no say over the cursor, so the
// window asks this after each pointer move.
bool showsForbiddenCursor(QQuickItem* root, const QPointF& scenePos);
