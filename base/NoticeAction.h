// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <functional>

// A button on a desktop notice: the key it answers with when pressed, and its label.
struct NoticeAction
{
    QString key;
    QString label;

    bool operator==(const NoticeAction&) const = default;
};

using NoticeActions = QList<NoticeAction>;
// Runs on the interface thread with the pressed action's key.
using NoticeActionHandler = std::function<void(const QString& key)>;
