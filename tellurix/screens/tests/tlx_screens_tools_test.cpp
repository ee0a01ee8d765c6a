// Arithmetic of the record screens' mouse tools: zoom box, spectral window,
// read-out, velocity line and time-window drag.

#include "tellurix/screens/ScreenToolsMath.h"

#include <gtest/gtest.h>

using namespace tlx;

// ---------------------------------------------------------------- zoom

struct ZoomCase {
    const char* what;
    double x1, y1, x2, y2;
    bool oneTrace;
    qint64 firstTrace, lastTrace;
    qint32 firstSample, lastSample;
};

// With x2 at 4150 inside trace 10 (4000..4400) but left of its middle, trace 10 is left out, and
// with x1 at 2250 right of trace 5's middle, trace 5 is left out, giving traces 6..9. When the box
// covers no trace's middle, the window is one trace. Sample bounds round halves to even and are
// clamped to 0..ns.
TEST(ScreenToolsZoom, WindowOfABox)
{
    // Traces 1 to 40 shown: 400 units per trace, trace k spans 400k .. 400k + 400; ns 1000.
    const ZoomCase cases[] = {
        {"right half of 5 to left half of 10", 2250, 200, 4150, 400, false, 6, 9, 200, 400},
        {"same box dragged the other way", 4150, 400, 2250, 200, false, 6, 9, 200, 400},
        {"left half of 5 to right half of 10", 2100, 200, 4300, 400, false, 5, 10, 200, 400},
        {"inside one trace, left to right half", 2050, 100, 2350, 300, true, 5, 5, 100, 300},
        {"narrower than a trace across a border", 2300, 100, 2500, 300, true, 6, 5, 100, 300},
        {"above the first sample starts at 0", 2100, -12.4, 4300, 400, false, 5, 10, 0, 400},
        {"below the last sample ends at ns", 2100, 200, 4300, 1500, false, 5, 10, 200, 1000},
        {"samples round halves to even", 2100, 200.5, 4300, 401.5, false, 5, 10, 200, 402},
        {"past the shown traces stays inside", -900, 10, 99999, 20, false, 1, 40, 10, 20},
    };
    for (const ZoomCase& c : cases) {
        // Band width 400, traces 1..40 shown, ns 1000.
        const ZoomWindow z = zoomWindow(c.x1, c.y1, c.x2, c.y2, 400.0, 1, 40, 1000);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(z.oneTrace, c.oneTrace);
        // The trace numbers are checked only for multi-trace boxes.
        if (!c.oneTrace) {
            EXPECT_EQ(z.firstTrace, c.firstTrace);
            EXPECT_EQ(z.lastTrace, c.lastTrace);
        }
        EXPECT_EQ(z.firstSample, c.firstSample);
        EXPECT_EQ(z.lastSample, c.lastSample);
    }
}

// Without a known width, or with a width of 0, there is no band. Otherwise the width is shared
// among the shown traces, so 16000 over traces 1..40 is 400.
TEST(ScreenToolsZoom, BandNeedsAWindow)
{
    EXPECT_FALSE(shownTraceBand(std::nullopt, 1, 40));
    EXPECT_FALSE(shownTraceBand(0.0, 1, 40));
    EXPECT_EQ(shownTraceBand(16000.0, 1, 40), 400.0);
    EXPECT_EQ(shownTraceBand(16000.0, 40, 1), 16000.0 / 38.0);   // |last - first + 1|
}

// ---------------------------------------------------------------- spectral window

TEST(ScreenToolsSpectral, TracesSamplesAndTheCut)
{
    // Traces 10 to 90: more than 75, cut to 10 .. 80.
    SpectralWindow w = spectralWindow(90 * 400 + 50, 640.4, 10 * 400 + 10, 119.6, 400.0);
    // x 36050 falls in trace 90 and 4010 in trace 10; 81 traces is more than 75, so the last trace
    // becomes 80. The sample bounds round to 120 and 640.
    EXPECT_TRUE(w.cut);
    EXPECT_EQ(w.firstTrace, 10);
    EXPECT_EQ(w.lastTrace, 80);
    EXPECT_EQ(w.firstSample, 120);
    EXPECT_EQ(w.lastSample, 640);

    // x 4799 is still trace 11 and 9600 begins trace 24.
    w = spectralWindow(11 * 400 + 399, 120, 24 * 400, 640, 400.0);
    EXPECT_FALSE(w.cut);
    EXPECT_EQ(w.firstTrace, 11);
    EXPECT_EQ(w.lastTrace, 24);
    // 75 traces apart is still allowed.
    EXPECT_FALSE(spectralWindow(400, 1, 76 * 400, 2, 400.0).cut);
}

// The file name passes through unchanged, blanks included, and the trace and sample bounds pass as
// given, even when negative. The info text's times are sample × dt / 1000 ms, so 120 samples at dt
// 250 give 30 ms and 1 sample gives ".25ms", with no leading zero.
TEST(ScreenToolsSpectral, ArgumentsAndInformation)
{
    EXPECT_EQ(spectralArguments(QStringLiteral("/data/well 3_P.su"), 11, 24, 120, 640),
              QStringList({"f=/data/well 3_P.su", "ftr=11", "ltr=24", "fpt=120", "lpt=640"}));
    EXPECT_EQ(spectralArguments(QStringLiteral("a.su"), -1, 0, 0, 5),
              QStringList({"f=a.su", "ftr=-1", "ltr=0", "fpt=0", "lpt=5"}));
    EXPECT_EQ(spectralInfoText(11, 24, 120, 640, 250),
              QStringLiteral(" First Trace=11 Last Trace=24 Start Time= 30ms End Time= 160ms"));
    EXPECT_EQ(spectralInfoText(0, 3, 1, 3, 250),
              QStringLiteral(" First Trace=0 Last Trace=3 Start Time= .25ms End Time= .75ms"));
}

// ---------------------------------------------------------------- read-out

TEST(ScreenToolsReadout, TimeAndDepth)
{
    // Trace 4 (x 1600 .. 2000), start depth 20, spacing 2.5: 27.5; 812.4 samples of 250 us: 203.1 ms.
    EXPECT_EQ(readoutText(1700, 812.4, 400.0, 20, 2.5, 250), QStringLiteral(" 203.1 ms Depth: 27.5"));
    // Time rounds to tenths, halves to even (dt 1000: y 0.25 -> 2.5 -> 2 -> 0.2 ms).
    EXPECT_EQ(readoutText(400, 0.25, 400.0, 0, 1, 1000), QStringLiteral(" .2 ms Depth: 0"));
    // With a spacing of 0 the depth is the start depth whatever the trace.
    EXPECT_EQ(readoutText(400, 10, 400.0, 5, 0, 250), QStringLiteral(" 2.5 ms Depth: 5"));
    // Without a trace width there is no read-out at all.
    EXPECT_FALSE(readoutText(400, 10, std::nullopt, 0, 1, 250));
}

// ---------------------------------------------------------------- velocity line

struct VelocityCase {
    const char* what;
    double x1, y1, x, y, spacing;
    double velocity;
};

// Distance is (whole widths spanned + 1) spacings: 800 units over a band of 400 gives 3 × 2.5 =
// 7.5, and 80 samples at dt 250 gives 20 ms, so 7.5 / 0.020 = 375. The direction of drawing does
// not matter.
TEST(ScreenToolsVelocity, ApparentVelocityOfALine)
{
    const VelocityCase cases[] = {
        {"two trace widths: three spacings", 2200, 400, 3000, 480, 2.5, 375},
        {"drawn right to left", 3000, 480, 2200, 400, 2.5, 375},
        {"drawn bottom to top", 2200, 480, 3000, 400, 2.5, 375},
        {"less than one width: one spacing", 2200, 400, 2500, 480, 2.5, 125},
        {"flat line: time 0 gives 0", 2200, 400, 3000, 400, 2.5, 0},
        {"no spacing gives 0", 2200, 400, 3000, 480, 0, 0},
        {"whole part", 2200, 400, 3000, 430, 2.5, 1000},
    };
    for (const VelocityCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lineVelocity(c.x1, c.y1, c.x, c.y, 400.0, c.spacing, 250), c.velocity);
    }
    // Without a trace width the velocity is 0.
    EXPECT_EQ(lineVelocity(2200, 400, 3000, 480, std::nullopt, 2.5, 250), 0);
    // The unit text is appended as given, after a blank and the number.
    EXPECT_EQ(velocityText(375, QStringLiteral("  m/s")), QStringLiteral(" 375  m/s"));
    EXPECT_EQ(velocityText(0, QStringLiteral(" f/s")), QStringLiteral(" 0 f/s"));
}

// ---------------------------------------------------------------- time window

struct TimeCase {
    const char* what;
    double y1, y;
    qint32 first, last;
};

// The press and release points are put in order and clamped to 1..ns (ns 400 here), and halves
// round to even, so 180.5 gives 180 and 181.5 gives 182.
TEST(ScreenToolsTimeWindow, DragOnTheScale)
{
    const TimeCase cases[] = {
        {"upwards drag is ordered", 300, 120, 120, 300},
        {"ends above the top", 150, -20, 1, 150},
        {"ends below the bottom", 150, 999, 150, 400},
        {"press at 180.5", 180.5, 300, 180, 300},
        {"press at 181.5", 181.5, 300, 182, 300},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SampleWindow w = timeWindow(c.y1, c.y, 400);
        EXPECT_EQ(w.first, c.first);
        EXPECT_EQ(w.last, c.last);
    }
}
