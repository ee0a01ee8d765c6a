/*
 * Turns mouse positions on a record screen into trace and sample windows, read-out text and line
 * velocities for the screen tools. shownTraceBand gives the band width that the other functions
 * divide x by, and when it is nullopt readoutText gives nothing and lineVelocity gives 0. Sample
 * values are rounded half to even and put in order before they are clamped and converted. The
 * functions are pure and share no state.
 */
#include "tellurix/screens/ScreenToolsMath.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tlx {

std::optional<double> shownTraceBand(std::optional<double> traceWidth, qint64 firstShown, qint64 lastShown)
{
    // Counts the shown traces, made absolute so that a reversed range also works: first 11, last
    // 13 gives 3. The count is 0 only when last is first - 1.
    const double count = std::fabs(double(lastShown) - double(firstShown) + 1.0);
    if (!traceWidth || count == 0)
        return std::nullopt;
    // For example, a width of 1200 over 3 traces gives a band of 400. An infinite or non-positive
    // result, such as from a negative width, gives nullopt.
    const double band = *traceWidth / count;
    if (!std::isfinite(band) || band <= 0)
        return std::nullopt;
    return band;
}

ZoomWindow zoomWindow(double x1, double y1, double x2, double y2, double band,
                      qint64 firstShown, qint64 lastShown, qint64 nsLong)
{
    ZoomWindow z;
    if (x2 < x1)
        std::swap(x1, x2);
    // Rounding x / band picks the band boundary nearest each edge. With band 400, x1 = 450 gives
    // 1.125, so trace 1, and x1 = 650 gives trace 2. For the end, x2 = 1000 gives 2.5, which
    // rounds to 2, so trace 1 after the minus one.
    z.firstTrace = static_cast<qint64>(suite::roundHalfEven(x1 / band));
    z.lastTrace = static_cast<qint64>(suite::roundHalfEven(x2 / band)) - 1;
    // A box reaching past the shown traces zooms on the shown ones only.
    z.firstTrace = std::max(z.firstTrace, std::min(firstShown, lastShown));
    // Taking the min and max of the shown pair accepts the shown range in either order.
    z.lastTrace = std::min(z.lastTrace, std::max(firstShown, lastShown));
    // Also true when clamping has turned the range inside out.
    z.oneTrace = z.lastTrace <= z.firstTrace;

    double a = suite::roundHalfEven(y1);
    double b = suite::roundHalfEven(y2);
    if (b < a)
        std::swap(a, b);
    // Clamping to 0..nsLong comes before the qint32 conversion, and the extra clamp guards the
    // cast when nsLong is beyond the qint32 range.
    a = std::max(a, 0.0);
    b = std::min(b, double(nsLong));
    z.firstSample = static_cast<qint32>(std::clamp(a, -2147483648.0, 2147483647.0));
    z.lastSample = static_cast<qint32>(std::clamp(b, -2147483648.0, 2147483647.0));
    return z;
}

SpectralWindow spectralWindow(double x1, double y1, double x2, double y2, double band)
{
    SpectralWindow s;
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 < x1)
        std::swap(x1, x2);
    // Floor gives the band under x: x 799 with band 400 is trace 1. Neither traces nor samples are
    // clamped to the shown range here.
    s.firstTrace = static_cast<qint64>(std::floor(x1 / band));
    s.lastTrace = static_cast<qint64>(std::floor(x2 / band));
    // Traces 10..90 span 80, which is more than 75, so lastTrace becomes 80 and cut is set. A span
    // of exactly 75 is kept whole.
    if (s.lastTrace - s.firstTrace > 75) {
        s.cut = true;
        s.lastTrace = s.firstTrace + 70;
    }
    s.firstSample = static_cast<qint64>(suite::roundHalfEven(y1));
    s.lastSample = static_cast<qint64>(suite::roundHalfEven(y2));
    return s;
}

QStringList spectralArguments(const QString& file, qint64 ftr, qint64 ltr, qint64 fpt, qint64 lpt)
{
    return {QStringLiteral("f=") + file, QStringLiteral("ftr=") + QString::number(ftr),
            QStringLiteral("ltr=") + QString::number(ltr), QStringLiteral("fpt=") + QString::number(fpt),
            QStringLiteral("lpt=") + QString::number(lpt)};
}

QString spectralInfoText(qint64 ftr, qint64 ltr, qint64 fpt, qint64 lpt, int dtMicro)
{
    // Milliseconds are sample × dtMicro / 1000: fpt 120 at dt 250 gives 30.
    return QStringLiteral(" First Trace=") + QString::number(ftr) + QStringLiteral(" Last Trace=")
         + QString::number(ltr) + QStringLiteral(" Start Time=")
         + suite::signedNumberText(double(fpt) * dtMicro / 1000.0) + QStringLiteral("ms End Time=")
         + suite::signedNumberText(double(lpt) * dtMicro / 1000.0) + QStringLiteral("ms");
}

std::optional<QString> readoutText(double x, double y, std::optional<double> band, double startDepth,
                                   double spacing, int dtMicro)
{
    if (!band)
        return std::nullopt;
    const double trace = std::floor(x / *band);
    // Trace 1 sits at startDepth: trace 3 with start 10 and spacing 5 gives depth 20.
    const double depth = startDepth + spacing * (trace - 1);
    // dtMicro × y / 100 is tenths of a millisecond: y 812.5 at dt 250 gives 2031.25, which rounds
    // to 2031 and then reads 203.1.
    const double time = suite::roundHalfEven(dtMicro * y / 100.0) / 10.0;
    return suite::signedNumberText(time) + QStringLiteral(" ms Depth:") + suite::signedNumberText(depth);
}

double lineVelocity(double x1, double y1, double x, double y, std::optional<double> band, double spacing,
                    int dtMicro)
{
    if (!band)
        return 0;
    // |dx| 850 with band 400 gives floor 2, plus 1, so n = 3.
    const double n = std::floor(std::fabs(x - x1) / *band) + 1;
    // Seconds: dt 250 µs over 400 samples gives 0.1 s.
    const double time = dtMicro * std::fabs(y - y1) / 1000000.0;
    if (time == 0)
        return 0;
    // n 3, spacing 12.5 and time 0.1 give 375. A non-finite result returns 0.
    const double v = std::floor(n * spacing / time);
    return std::isfinite(v) ? v : 0;
}

QString velocityText(double velocity, const QString& unit)
{
    return suite::signedNumberText(velocity) + unit;
}

SampleWindow timeWindow(double y1, double y, qint64 nsLong)
{
    double a = suite::roundHalfEven(y1);
    double b = suite::roundHalfEven(y);
    if (b < a)
        std::swap(a, b);
    // The first sample is clamped to at least 1 here, where zoomWindow clamps to 0.
    a = std::max(a, 1.0);
    b = std::min(b, double(nsLong));
    SampleWindow w;
    w.first = static_cast<qint32>(std::clamp(a, -2147483648.0, 2147483647.0));
    w.last = static_cast<qint32>(std::clamp(b, -2147483648.0, 2147483647.0));
    return w;
}

} // namespace tlx
