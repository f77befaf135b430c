// SPDX-License-Identifier: GPL-3.0-or-later
#include "scheduler/ParameterCurve.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// Keeps points in time order and computes the value between two neighbours. The constructor puts a
// step at time 0, so the list is not empty and add can compare with its last point. In valueAt,
// the shape of the later point decides how the value travels towards it.
ParameterCurve::ParameterCurve(double startValue) : m_points{{Shape::Step, 0.0, startValue}} {}

ParameterCurve& ParameterCurve::setValueAt(double value, double time)
{
    return add(Shape::Step, value, time);
}

ParameterCurve& ParameterCurve::linearRampTo(double value, double endTime)
{
    return add(Shape::Linear, value, endTime);
}

ParameterCurve& ParameterCurve::exponentialRampTo(double value, double endTime)
{
    return add(Shape::Exponential, value, endTime);
}

ParameterCurve& ParameterCurve::add(Shape shape, double value, double time)
{
    // The binary search in valueAt relies on this order. Equal times are allowed, and the point
    // added last then wins.
    Q_ASSERT(time >= m_points.back().time);
    m_points.push_back({shape, time, value});
    return *this;
}

double ParameterCurve::valueAt(double time) const
{
    // Finds the first point strictly later than `time`, so a step takes effect exactly at its own
    // time and the division below cannot be by zero.
    const auto next = std::upper_bound(m_points.begin(), m_points.end(), time,
                                       [](double t, const Point& point) { return t < point.time; });
    if (next == m_points.begin())
        return m_points.front().value;
    if (next == m_points.end())
        return m_points.back().value;
    const Point& from = *(next - 1);
    const double progress = (time - from.time) / (next->time - from.time);
    switch (next->shape) {
    case Shape::Step:
        return from.value;
    case Shape::Linear:
        return from.value + (next->value - from.value) * progress;
    case Shape::Exponential:
        // An exponential cannot leave 0 or cross it: the start value holds until the ramp's end
        // (this is how a cue at volume 0 stays silent through its fade).
        if (from.value == 0.0 || (from.value > 0.0) != (next->value > 0.0))
            return from.value;
        // Equal times give equal ratios: from 600 to 300 over 1.5 s, the value at 0.75 s is 600 *
        // 0.5^0.5, about 424, not 450.
        return from.value * std::pow(next->value / from.value, progress);
    }
    Q_UNREACHABLE();
}
