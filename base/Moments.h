// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtNumeric>

#include <limits>

// Moments are milliseconds since the Unix epoch. A hand-edited store or page address can hold any
// integer, so sums and differences of moments stop at the ends of qint64 instead of overflowing.
namespace Moments {

// Stored moments are believed only inside [2000-01-01, 2200-01-01) UTC; any other is taken as absent.
inline constexpr qint64 trustedFrom = 946'684'800'000;
inline constexpr qint64 trustedUntil = 7'258'118'400'000;

// A double, so that numbers read from JSON are checked before anything converts them.
constexpr bool isTrusted(double moment)
{
    return moment >= double(trustedFrom) && moment < double(trustedUntil);
}

// moment + ms
inline qint64 later(qint64 moment, qint64 ms)
{
    qint64 sum = 0;
    if (qAddOverflow(moment, ms, &sum))
        return ms > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

// to - from
inline qint64 between(qint64 from, qint64 to)
{
    qint64 difference = 0;
    if (qSubOverflow(to, from, &difference))
        return from < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return difference;
}

// seconds * 1000
inline qint64 secondsInMs(qint64 seconds)
{
    qint64 product = 0;
    if (qMulOverflow(seconds, qint64(1000), &product))
        return seconds > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return product;
}

} // namespace Moments
