#include "voltrin/film/FilmPrint.h"

#include "common/NumberText.h"
#include "voltrin/film/FilmView.h"

#include <algorithm>
#include <cmath>

namespace voltrin {

namespace {

int rnd(double v) { return int(suite::roundHalfEven(v)); }

} // namespace

PrintGeometry printGeometry(const PickingState& st, const PrintInputs& in)
{
    PrintGeometry g;
    g.H = in.pageHeight - 800;
    g.cw = std::max((in.pageWidth - 800) / std::max(st.TracesInView, 1), 1);
    g.W = g.cw * st.TracesInView;
    g.vs = float(double(g.H) / std::max(in.imageHeight, 1));
    g.ga = in.gain * double(g.vs) * 0.001;
    return g;
}

int timeStep(const PickingState& st, const PrintGeometry& g, int labelHeight)
{
    if (st.MsPerPixel <= 0)
        return 50;
    const double spacing50 = 50.0 * g.vs / st.MsPerPixel;
    return 2.0 * labelHeight > spacing50 ? 100 : 50;
}

std::vector<TimeTick> timeTicks(const PickingState& st, const PrintGeometry& g, int imageHeight,
                                int labelHeight)
{
    std::vector<TimeTick> ticks;
    if (st.MsPerPixel <= 0)
        return ticks;
    const int step = timeStep(st, g, labelHeight);
    const double t0 = st.FirstSample * st.MsPerPixel;
    const double t1 = t0 + st.MsPerPixel * imageHeight;
    for (qint64 m = qint64(std::ceil(t0 / step - 1e-9)); m * step <= t1 + 1e-9; ++m) {
        const int y = rnd((m * step - t0) * g.vs / st.MsPerPixel);
        ticks.push_back({y, int(m * step)});
    }
    return ticks;
}

std::vector<QPoint> printPoints(const PickingState& st, const PrintGeometry& g, const PrintInputs& in, int c)
{
    std::vector<QPoint> pts;
    const int t = c + st.FirstTrace - 1;
    if (t < 1 || t > st.film.TraceCount || t >= int(st.film.DisplayTrace.size()))
        return pts;
    const std::vector<qint16>& trace = st.film.DisplayTrace[t];
    const int x0 = kPrintMargin + rnd((c - 0.5) * g.cw);
    const int half = g.cw / 2;
    const int step = std::max(st.SampleStep, 1);
    for (int r = 0; r <= in.imageHeight / step && int(pts.size()) < kPrintMaxPoints; ++r) {
        const int s = pointSample(st, r, in.fitInWindow);
        if (s < 0 || s >= int(trace.size()))
            break;
        int v = rnd(trace[std::size_t(s)] * g.ga);
        if (in.limitedArea && std::abs(v) > half)
            v = v > 0 ? half : -half;
        pts.emplace_back(x0 + v, kPrintMargin + rnd(double(r) * g.vs * step));
    }
    return pts;
}

LobeShape lobeShape(QPoint a, QPoint b, int x0, bool positive)
{
    const int x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    // the row where the segment crosses the zero line (integer arithmetic)
    auto yc = [&] { return (x0 - x2) * (y1 - y2) / (x1 - x2) + y2; };
    LobeShape s;
    s.filled = true;
    if (positive) {
        if (x1 > x0 && x2 >= x0)
            s.points = {{x0, y1}, {x1, y1}, {x2, y2}, {x0, y2}};
        else if (x1 > x0 && x0 > x2)
            s.points = {{x0, y1}, {x1, y1}, {x2, y2}, {x0, yc()}};
        else if (x1 <= x0 && x0 < x2)
            s.points = {{x1, y1}, {x2, y2}, {x0, y2}, {x0, yc()}};
        else
            s = {false, {a, b}};
    } else {
        if (x1 <= x0 && x2 <= x0)
            s.points = {{x0, y1}, {x1, y1}, {x2, y2}, {x0, y2}};
        else if (x1 <= x0 && x0 < x2)
            s.points = {{x2, y2}, {x1, y1}, {x0, y1}, {x0, yc()}};
        else if (x1 > x0 && x0 > x2)
            s.points = {{x1, y1}, {x2, y2}, {x0, y2}, {x0, yc()}};
        else
            s = {false, {a, b}};
    }
    return s;
}

std::optional<int> printPickY(const PickingState& st, const PrintGeometry& g, int trace, int imageHeight)
{
    if (trace < 1 || trace > kTraceSlots || st.MsPerPixel <= 0)
        return std::nullopt;
    const double rows = double(st.Pick[trace]) / st.MsPerPixel;
    const int r = rnd(rows);
    if (!(st.FirstSample + 1 < r && r < st.FirstSample + imageHeight))
        return std::nullopt;
    return kPrintMargin + rnd(g.vs * (rows - st.FirstSample));
}

} // namespace voltrin
