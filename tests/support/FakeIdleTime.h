// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scheduler/SystemIdleTime.h"

#include <QList>
#include <QPointer>

// A desktop idle time the test sets. Queries are answered at once unless held; held ones wait for answer(),
// which answers them with the idle time set by then.
class FakeIdleTime final : public SystemIdleTime
{
public:
    void query(const QObject* receiver, AnswerHandler onAnswer) override;

    // Nothing stands for a desktop that cannot tell.
    void setIdleTimeMs(std::optional<quint32> idleMs) { m_idleMs = idleMs; }
    void setAnswersHeld(bool held) { m_held = held; }
    void answer();
    qsizetype heldQueries() const { return m_queries.size(); }

private:
    struct Query
    {
        QPointer<const QObject> receiver;
        AnswerHandler onAnswer;
    };

    std::optional<quint32> m_idleMs = 0;
    bool m_held = false;
    QList<Query> m_queries;
};
