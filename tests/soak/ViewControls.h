// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

class QQuickItem;
class QQuickWindow;

// The program's windows as a user meets them: found by their title, their controls by objectName, pressed where
// they are drawn.
namespace ViewControls {

// The shown windows with that title.
QList<QQuickWindow*> shownWindows(const QString& title);
// The first item of the window's view with that objectName, or null.
QQuickItem* find(QQuickWindow* window, const QString& objectName);
// Whether the window shows that control, with a size.
bool shows(QQuickWindow* window, const QString& objectName);
// A click in the middle of the control; false when the window does not show it.
bool click(QQuickWindow* window, const QString& objectName);

} // namespace ViewControls
