#pragma once
// Number rules of the section drawing: the number of a box, whole numbers
// halves to even (16-bit with the previous value kept on overflow, 32-bit
// clamped for page coordinates), number texts.

#include "common/NumberText.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

namespace p3 {

inline double number(const QString& text)
{
    return suite::readNumber(text);
}

// R16: the nearest 16-bit whole number; `previous` when out of range.
inline qint16 r16(double v, qint16 previous)
{
    return suite::roundToInt16(v).value_or(previous);
}

// R32 of page coordinates: out-of-range values stick to the range's ends.
inline qint32 r32(double v)
{
    if (std::isnan(v))
        return 0;
    const double c = std::clamp(v, double(std::numeric_limits<qint32>::min()),
                                double(std::numeric_limits<qint32>::max()));
    return qint32(std::nearbyint(c));   // the default rounding: halves to even
}

// " 12", "-12": a blank before a number that is not negative.
inline QString numberText(qint64 v)
{
    return (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v);
}

// Samples drawn per trace: the whole part of time x 1000 / dt, at most ns;
// 0 without a sample interval, a sample count or a positive time.
inline qint16 samplesToDraw(double timeMs, qint32 dt, qint32 ns)
{
    if (dt <= 0 || ns <= 0 || !(timeMs > 0))
        return 0;
    const double n = std::floor(timeMs / dt * 1000);
    return qint16(std::min<double>({n, double(ns), 32767.0}));
}

} // namespace p3
