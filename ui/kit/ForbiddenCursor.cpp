// SPDX-License-Identifier: GPL-3.0-or-later
#include "ForbiddenCursor.h"

#include <QQuickItem>

#include <algorithm>

namespace {

// The topmost visible item under the point, enabled or not. As QQuickItem::childAt, only items that hold the
// point are searched, which keeps a move over a large view cheap.
QQuickItem* topmostItemAt(QQuickItem* item, const QPointF& scenePos)
{
    if (!item->contains(item->mapFromScene(scenePos)))
        return nullptr;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (!(*child)->isVisible())
            continue;
        if (QQuickItem* hit = topmostItemAt(*child, scenePos))
            return hit;
    }
    return item;
}

} // namespace

bool showsForbiddenCursor(QQuickItem* root, const QPointF& scenePos)
{
    // An enabled item has only enabled ancestors, so the search upwards ends at the first one.
    for (QQuickItem* item = topmostItemAt(root, scenePos); item && !item->isEnabled(); item = item->parentItem()) {
        if (item->property("forbiddenCursorWhenDisabled").toBool())
            return true;
    }
    return false;
}
