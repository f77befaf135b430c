// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/AwaySpell.h"

#include <algorithm>

// Merges overlapping causes, held as bits, into one spell and yields its span when the last bit
// clears.
void AwaySpell::begin(Cause cause, qint64 since)
{
    // With no cause set, m_since is left over from an earlier spell and must not enter the
    // minimum.
    m_since = m_causes ? std::min(m_since, since) : since;
    m_causes |= int(cause);
}

std::optional<AwaySpell::Span> AwaySpell::end(Cause cause, qint64 at)
{
    if (!has(cause))
        return std::nullopt;
    m_causes &= ~int(cause);
    if (m_causes)
        return std::nullopt;
    return Span{m_since, at};
}

std::optional<AwaySpell::Span> AwaySpell::endAll(qint64 at)
{
    if (!m_causes)
        return std::nullopt;
    m_causes = 0;
    return Span{m_since, at};
}
