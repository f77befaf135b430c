// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeIdleTime.h"

#include <utility>

void FakeIdleTime::query(const QObject* receiver, AnswerHandler onAnswer)
{
    m_queries.append({receiver, std::move(onAnswer)});
    if (!m_held)
        answer();
}

void FakeIdleTime::answer()
{
    // Taken first: an answer may lead to a new question.
    const QList<Query> queries = std::exchange(m_queries, {});
    for (const Query& query : queries) {
        if (query.receiver)
            query.onAnswer(m_idleMs);
    }
}
