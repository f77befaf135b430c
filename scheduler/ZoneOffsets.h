// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QTimeZone>

#include <vector>

// A zone's offsets from UTC, looked up by binary search in its precomputed transitions: the hours
// test runs up to 10,000 times per schedule and call, where a QDateTime conversion each would be
// far too slow.
class ZoneOffsets
{
public:
    // An empty id, or one the system does not know, means the system's current zone.
    explicit ZoneOffsets(const QByteArray& zoneId);

    // A moment read on the zone's wall clock, at the one-minute resolution of the hours test.
    struct WallClock
    {
        int weekday;     // 0 Sunday to 6 Saturday
        int minuteOfDay; // 0 (00:00) to 1439 (23:59)
    };

    QByteArray zoneId() const { return m_zoneId; }
    qint64 offsetMsAt(qint64 utcMs) const;
    WallClock wallClockAt(qint64 utcMs) const;

private:
    QByteArray m_zoneId;
    QTimeZone m_zone;
    qint64 m_tableFrom = 0;
    qint64 m_tableUntil = 0;
    qint64 m_offsetBeforeFirst = 0;
    std::vector<qint64> m_transitionsAt; // ascending UTC moments
    std::vector<qint64> m_offsetsMs;     // the offset in force from the transition at the same index
    mutable std::size_t m_lastSpan = 0;  // index of the transition found last
};
