// The zoom and check-pointing windows' samples and points, and the printed
// page's geometry, time scale, trace points and lobes.

#include "voltrin/film/FilmPrint.h"
#include "voltrin/film/TraceWindows.h"
#include "voltrin/film/tests/FilmTestFiles.h"

#include <gtest/gtest.h>

using namespace voltrin;

namespace {

PickingState ramp(int traces, int samples)
{
    return voltrin_test::displayFilm(traces, samples, [](int, int j) { return (j % 7 - 3) * 1000; });
}

} // namespace

TEST(VoltrinZoom, WindowStartsAtTheTopAndEndsBeforeTheLastSample)
{
    PickingState st = ramp(2, 1000);
    st.ZoomSize = 2;
    st.ZoomLines = 68;
    ZoomView z = zoomView(st, 1, 500, 0.02, 198, 136);
    EXPECT_EQ(z.start, 466);
    EXPECT_EQ(z.markRow, 68);
    EXPECT_EQ(z.points.size(), 70u);   // 69 samples + the closing point
    EXPECT_EQ(z.points.back(), QPoint(z.points[68].x(), 136));
    z = zoomView(st, 1, 10, 0.02, 198, 136);   // near the top
    EXPECT_EQ(z.start, 0);
    EXPECT_EQ(z.markRow, 20);
    z = zoomView(st, 1, 995, 0.02, 198, 136);  // near the end: last sample but one
    EXPECT_EQ(z.start, 1000 - 1 - 68);
    EXPECT_EQ(z.markRow, (995 - z.start) * 2);
    EXPECT_EQ(z.points[68].y(), 136);
    // a short film starts at 0 and draws no point past its last sample
    PickingState shortFilm = ramp(1, 30);
    shortFilm.ZoomLines = 68;
    z = zoomView(shortFilm, 1, 15, 0.02, 198, 136);
    EXPECT_EQ(z.start, 0);
    EXPECT_EQ(z.points.size(), 31u);
}

TEST(VoltrinZoom, AmplitudesPastFiveHundredPixelsAreClipped)
{
    const std::vector<qint16> trace{10000, -10000, 100, 0};
    const std::vector<QPoint> p = wigglePoints(trace, 0, 3, 1, 99, 0.1);
    EXPECT_EQ(p[0].x(), 500);   // 10000 * 0.1 = 1000 px
    EXPECT_EQ(p[1].x(), 0);
    EXPECT_EQ(p[2].x(), 99 + 10);
    EXPECT_EQ(p[3].x(), 99);
    EXPECT_EQ(wigglePoints(trace, 0, 3, 1, 99, 0.0)[0].x(), 99);   // gain 0: no clip
}

TEST(VoltrinCheckPointing, StepsWindowAndSpeed)
{
    EXPECT_EQ(nextCheckTrace(1, 24), 2);   // the first tick after activation
    EXPECT_EQ(nextCheckTrace(24, 24), 1);
    EXPECT_EQ(nextCheckTrace(1, 1), 1);    // a one-trace film
    EXPECT_EQ(checkInterval(50), 500);
    EXPECT_EQ(checkInterval(0), 1);
    EXPECT_EQ(checkSpeedLabel(0), 100);

    PickingState st = ramp(2, 2000);
    st.Pick[1] = 1000;   // ms = sample at 1 ms per row
    CheckView c = checkView(st, 1, 0.01, 317, 229);
    EXPECT_EQ(c.start, 1000 - 114);
    EXPECT_EQ(c.pickRow, 114);
    EXPECT_EQ(c.points.size(), 230u);
    st.Pick[1] = 0;   // no pick: the first 230 samples, the line at the top
    c = checkView(st, 1, 0.01, 317, 229);
    EXPECT_EQ(c.start, 0);
    EXPECT_EQ(c.pickRow, 0);
    st.Pick[1] = 30;  // near the start: the line above the centre
    c = checkView(st, 1, 0.01, 317, 229);
    EXPECT_EQ(c.start, 0);
    EXPECT_EQ(c.pickRow, 30);
    PickingState shortFilm = ramp(1, 100);
    c = checkView(shortFilm, 1, 0.01, 317, 229);
    EXPECT_EQ(c.start, 0);
    EXPECT_EQ(c.points.size(), 100u);
}

TEST(VoltrinPrint, GeometryTimeScaleAndPoints)
{
    PickingState st = ramp(30, 3000);
    st.TracesInView = 10;
    PrintInputs in;
    in.pageWidth = 4800;
    in.pageHeight = 6800;
    in.imageHeight = 600;
    in.gain = 10;
    const PrintGeometry g = printGeometry(st, in);
    EXPECT_EQ(g.H, 6000);
    EXPECT_EQ(g.cw, 400);
    EXPECT_EQ(g.W, 4000);
    EXPECT_FLOAT_EQ(g.vs, 10.0f);
    EXPECT_DOUBLE_EQ(g.ga, 0.1);

    // 50 ms marks are 500 printer pixels apart: fine for labels 100 high
    std::vector<TimeTick> ticks = timeTicks(st, g, in.imageHeight, 100);
    ASSERT_EQ(ticks.size(), 13u);
    EXPECT_EQ(ticks[1].y, 500);
    EXPECT_EQ(ticks[1].label, 50);
    // labels 300 high: 100 ms marks
    ticks = timeTicks(st, g, in.imageHeight, 300);
    EXPECT_EQ(ticks.size(), 7u);
    EXPECT_EQ(ticks[1].label, 100);
    // scrolled film: labels in film time from FirstSample on
    st.FirstSample = 120;
    ticks = timeTicks(st, g, in.imageHeight, 100);
    EXPECT_EQ(ticks[0].label, 150);
    EXPECT_EQ(ticks[0].y, 300);
    st.FirstSample = 0;

    // points: one per screen row, capped at 2001
    std::vector<QPoint> pts = printPoints(st, g, in, 1);
    EXPECT_EQ(pts.size(), 601u);
    EXPECT_EQ(pts[0], QPoint(500 + 200 + (-3000 / 10), 500));
    in.imageHeight = 2500;
    pts = printPoints(st, printGeometry(st, in), in, 1);
    EXPECT_EQ(int(pts.size()), kPrintMaxPoints);
    // Limited Area keeps every excursion within half a column
    in.imageHeight = 600;
    in.gain = 999;
    in.limitedArea = true;
    const PrintGeometry big = printGeometry(st, in);
    for (int c = 1; c <= 10; ++c) {
        const int x0 = 500 + int(std::nearbyint((c - 0.5) * big.cw));
        for (const QPoint& p : printPoints(st, big, in, c))
            EXPECT_LE(std::abs(p.x() - x0), big.cw / 2);
    }
}

TEST(VoltrinPrint, PicksOutsideTheRowsAreNotPrinted)
{
    PickingState st = ramp(3, 3000);
    PrintInputs in;
    in.pageWidth = 4800;
    in.pageHeight = 6800;
    in.imageHeight = 600;
    const PrintGeometry g = printGeometry(st, in);
    st.Pick[1] = 100;
    EXPECT_EQ(printPickY(st, g, 1, 600), 500 + 1000);
    st.Pick[1] = 1;     // at the first visible rows
    EXPECT_EQ(printPickY(st, g, 1, 600), std::nullopt);
    st.Pick[1] = 600;   // the bottom row
    EXPECT_EQ(printPickY(st, g, 1, 600), std::nullopt);
    st.Pick[1] = 0;
    EXPECT_EQ(printPickY(st, g, 1, 600), std::nullopt);
}

TEST(VoltrinPrint, LobeShapes)
{
    const int x0 = 100;
    struct Case {
        QPoint a, b;
        bool positive;
        bool filled;
        std::vector<QPoint> points;
    };
    const Case cases[] = {
        {{120, 0}, {110, 10}, true, true, {{100, 0}, {120, 0}, {110, 10}, {100, 10}}},
        {{120, 0}, {80, 10}, true, true, {{100, 0}, {120, 0}, {80, 10}, {100, 5}}},
        {{80, 0}, {120, 10}, true, true, {{80, 0}, {120, 10}, {100, 10}, {100, 5}}},
        {{80, 0}, {90, 10}, true, false, {{80, 0}, {90, 10}}},
        {{80, 0}, {90, 10}, false, true, {{100, 0}, {80, 0}, {90, 10}, {100, 10}}},
        {{80, 0}, {120, 10}, false, true, {{120, 10}, {80, 0}, {100, 0}, {100, 5}}},
        {{120, 0}, {80, 10}, false, true, {{120, 0}, {80, 10}, {100, 10}, {100, 5}}},
        {{120, 0}, {110, 10}, false, false, {{120, 0}, {110, 10}}},
        {{100, 0}, {100, 10}, true, false, {{100, 0}, {100, 10}}},   // on the zero line
    };
    for (const Case& c : cases) {
        const LobeShape s = lobeShape(c.a, c.b, x0, c.positive);
        EXPECT_EQ(s.filled, c.filled);
        EXPECT_EQ(s.points, c.points);
    }
    // the crossing row truncates: (100 - 80) * (0 - 7) / (120 - 80) = -3.5 -> -3, + 7 = 4
    EXPECT_EQ(lobeShape({120, 0}, {80, 7}, x0, true).points[3], QPoint(100, 4));
}
