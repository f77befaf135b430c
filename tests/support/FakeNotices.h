// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/Notices.h"

#include <QList>
#include <QObject>

// Records every notification; fails them all, after the call returned as a desktop does, while an error is set.
class FakeNotices final : public QObject, public Notices
{
    Q_OBJECT

public:
    struct Notice
    {
        QString title;
        QString body;
        NoticeActions actions;

        bool operator==(const Notice&) const = default;
    };

    using QObject::QObject;

    void show(const QString& title, const QString& body, FailureHandler onFailure, const NoticeActions& actions = {},
              NoticeActionHandler onAction = {}) override;
    // The user presses an action of the latest notice; false when it offers no action with that key.
    bool pressAction(const QString& key);

    const QList<Notice>& shown() const { return m_shown; }
    // An empty text lets them through again.
    void setError(const QString& error) { m_error = error; }

private:
    QList<Notice> m_shown;
    QString m_error;
    NoticeActionHandler m_lastActionHandler;
};
