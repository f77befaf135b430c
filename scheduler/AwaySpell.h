// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <optional>

// One stretch of the user's time away from the computer. Its causes may overlap (idle, then locked, then
// asleep): it lasts from the earliest start to the end of the last cause.
class AwaySpell
{
public:
    enum class Cause { Idle = 1, Locked = 2, Asleep = 4 };

    struct Span
    {
        qint64 from = 0;
        qint64 until = 0;

        qint64 lengthMs() const { return until > from ? until - from : 0; }
        bool operator==(const Span&) const = default;
    };

    void begin(Cause cause, qint64 since);
    // The whole spell, when this was its last cause; nothing while another cause goes on or it never began.
    std::optional<Span> end(Cause cause, qint64 at);
    // The user is certainly back (they unlocked the session): every cause ends here.
    std::optional<Span> endAll(qint64 at);
    bool has(Cause cause) const { return m_causes & int(cause); }

private:
    int m_causes = 0;
    qint64 m_since = 0;
};
