// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/BreakHistory.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

// The settings page's deletion of the break history, once the user has confirmed it.
class HistoryDeletion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Null where no history runs in this window.
    Q_PROPERTY(BreakHistory* history MEMBER m_history REQUIRED)

public:
    using QObject::QObject;

    // The history's file goes; the next event recorded starts a new one.
    Q_INVOKABLE void deleteHistory();

private:
    QPointer<BreakHistory> m_history;
};
