// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

// A value that moves over a cue's time, in seconds from its start: steps, linear ramps and
// exponential ramps, added in time order. Each ramp runs from the value in force at the previous
// point to its own value at its own time; after the last point its value holds.
class ParameterCurve
{
public:
    explicit ParameterCurve(double startValue);

    ParameterCurve& setValueAt(double value, double time);
    ParameterCurve& linearRampTo(double value, double endTime);
    ParameterCurve& exponentialRampTo(double value, double endTime);

    double valueAt(double time) const;

private:
    enum class Shape { Step, Linear, Exponential };
    struct Point
    {
        Shape shape;
        double time;
        double value;
    };

    ParameterCurve& add(Shape shape, double value, double time);

    std::vector<Point> m_points;
};
