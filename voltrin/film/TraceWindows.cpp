/*
 * Computes the sample windows and point lists of the two vertical wiggle views, the zoom window
 * around the mouse's sample and the check-pointing view around a trace's pick. Both views clamp
 * their first sample with traceWindowStart and turn display samples into points with wigglePoints.
 * The check playback's timer helpers step through the traces.
 */
#include "voltrin/film/TraceWindows.h"

#include "common/NumberText.h"

#include <algorithm>
#include <cmath>

namespace voltrin {

int traceWindowStart(int centre, int half, int lines, int sampleCount)
{
    int start = centre - half;
    if (start < 0)
        start = 0;
    if (start > sampleCount - 1 - lines)
        start = sampleCount - 1 - lines;
    // A trace shorter than the window makes the upper bound negative, for example 49 - 100 = -51,
    // so this final max keeps the start at 0.
    return std::max(start, 0);
}

std::vector<QPoint> wigglePoints(const std::vector<qint16>& trace, int start, int lines, int yStep,
                                 int cx, double g)
{
    std::vector<QPoint> pts;
    const double clip = 500.0 / g;   // g = 0: no sample passes it
    // Gives up to lines + 1 points, one per sample step.
    for (int i = 0; i <= lines; ++i) {
        const int s = start + i;
        if (s < 0 || s >= int(trace.size()))
            break;
        const double v = trace[std::size_t(s)];
        int x;
        // Clipped samples go to the absolute x of 500 or 0, not to an offset from cx. With g = 2
        // the clip is 250, so v = 300 gives x = 500 and v = 100 gives cx + 200.
        if (std::fabs(v) > clip)
            x = v > 0 ? 500 : 0;
        else
            x = cx + int(suite::roundHalfEven(g * v));
        pts.emplace_back(x, i * yStep);
    }
    return pts;
}

ZoomView zoomView(const PickingState& st, int t, int s, double g, int width, int height)
{
    ZoomView z;
    // Trace numbers are 1-based; both checks are needed so that DisplayTrace[t] is in range.
    if (t < 1 || t > st.film.TraceCount || t >= int(st.film.DisplayTrace.size()))
        return z;
    const int lines = st.ZoomLines;
    z.start = traceWindowStart(s, lines / 2, lines, st.film.SampleCount);
    // The mark's pixel row is its sample offset in the window times ZoomSize pixels per sample.
    z.markRow = (s - z.start) * st.ZoomSize;
    z.points = wigglePoints(st.film.DisplayTrace[t], z.start, lines, st.ZoomSize, width / 2, g);
    if (!z.points.empty())
        z.points.emplace_back(z.points.back().x(), height);
    return z;
}

CheckView checkView(const PickingState& st, int t, double g, int width, int height)
{
    CheckView c;
    if (t < 1 || t > st.film.TraceCount || t >= int(st.film.DisplayTrace.size()))
        return c;
    // Converts the pick time to a pixel row. A zero MsPerPixel centres the window on sample 0.
    const int centre = st.MsPerPixel != 0
                           ? int(suite::roundHalfEven(st.VerticalScale * st.Pick[t] / st.MsPerPixel))
                           : 0;
    c.start = traceWindowStart(centre, height / 2, height, st.film.SampleCount);
    c.pickRow = centre - c.start;
    c.points = wigglePoints(st.film.DisplayTrace[t], c.start, height, 1, width / 2, g);
    return c;
}

int nextCheckTrace(int trace, int traceCount)
{
    return trace + 1 > traceCount ? 1 : trace + 1;
}

int checkInterval(int position)
{
    // Position 0 would give a 0 ms timer, so the interval is at least 1 ms; position 5 gives 50
    // ms.
    return std::max(position * 10, 1);
}

int checkSpeedLabel(int position)
{
    return 100 - position;
}

} // namespace voltrin
