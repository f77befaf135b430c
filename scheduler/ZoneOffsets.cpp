// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/ZoneOffsets.h"

#include <QDateTime>

#include <algorithm>

namespace {

// 1970 to 2100 covers every moment the scheduler can reach in practice; outside it we ask Qt.
constexpr qint64 tableFromMs = 0;
constexpr qint64 tableUntilMs = 4102444800000; // 2100-01-01

constexpr qint64 msPerDay = 86'400'000;
constexpr qint64 msPerMinute = 60'000;
constexpr int epochWeekday = 4; // 1970-01-01 was a Thursday

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

QTimeZone resolveZone(const QByteArray& zoneId)
{
    if (!zoneId.isEmpty()) {
        QTimeZone zone(zoneId);
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::systemTimeZone();
}

} // namespace

ZoneOffsets::ZoneOffsets(const QByteArray& zoneId)
    : m_zoneId(zoneId), m_zone(resolveZone(zoneId)), m_tableFrom(tableFromMs), m_tableUntil(tableUntilMs)
{
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(m_tableFrom, QTimeZone::utc());
    const QDateTime until = QDateTime::fromMSecsSinceEpoch(m_tableUntil, QTimeZone::utc());
    m_offsetBeforeFirst = qint64(m_zone.offsetFromUtc(from)) * 1000;
    const QTimeZone::OffsetDataList transitions = m_zone.transitions(from, until);
    m_transitionsAt.reserve(transitions.size());
    m_offsetsMs.reserve(transitions.size());
    for (const QTimeZone::OffsetData& transition : transitions) {
        m_transitionsAt.push_back(transition.atUtc.toMSecsSinceEpoch());
        m_offsetsMs.push_back(qint64(transition.offsetFromUtc) * 1000);
    }
    // Qt lists a zone's transitions only as far as its data file spells them out (to 2037); later
    // summer times follow from a rule that only the per-moment conversion applies. Past the last
    // listed transition the table holds only where the offset no longer changes.
    const QDateTime midYear = QDateTime::fromMSecsSinceEpoch(tableUntilMs - 200LL * 86'400'000, QTimeZone::utc());
    const QDateTime yearEnd = QDateTime::fromMSecsSinceEpoch(tableUntilMs - 20LL * 86'400'000, QTimeZone::utc());
    const qint64 lastOffset = m_offsetsMs.empty() ? m_offsetBeforeFirst : m_offsetsMs.back();
    const bool settled = qint64(m_zone.offsetFromUtc(midYear)) * 1000 == lastOffset &&
                         qint64(m_zone.offsetFromUtc(yearEnd)) * 1000 == lastOffset;
    if (!settled && !m_transitionsAt.empty())
        m_tableUntil = m_transitionsAt.back();
}

qint64 ZoneOffsets::offsetMsAt(qint64 utcMs) const
{
    if (utcMs < m_tableFrom || utcMs >= m_tableUntil)
        return qint64(m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()))) * 1000;
    // Searches step forward through time, so the span of the previous lookup usually holds.
    const std::size_t count = m_transitionsAt.size();
    if (m_lastSpan < count && m_transitionsAt[m_lastSpan] <= utcMs &&
        (m_lastSpan + 1 == count || utcMs < m_transitionsAt[m_lastSpan + 1]))
        return m_offsetsMs[m_lastSpan];
    const auto next = std::upper_bound(m_transitionsAt.begin(), m_transitionsAt.end(), utcMs);
    if (next == m_transitionsAt.begin())
        return m_offsetBeforeFirst;
    m_lastSpan = std::size_t(next - m_transitionsAt.begin() - 1);
    return m_offsetsMs[m_lastSpan];
}

ZoneOffsets::WallClock ZoneOffsets::wallClockAt(qint64 utcMs) const
{
    const qint64 local = utcMs + offsetMsAt(utcMs);
    const qint64 day = floorDiv(local, msPerDay);
    return {int(((day + epochWeekday) % 7 + 7) % 7), int((local - day * msPerDay) / msPerMinute)};
}
