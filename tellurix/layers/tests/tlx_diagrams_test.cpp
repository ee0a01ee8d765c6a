// The plain computations behind the depth diagrams: travel-time series and
// their time factor, the guard, clipping and running maximum of the elastic
// diagrams, symbol sizes, tooltip texts and the automatic axis scale.

#include "tellurix/layers/DepthChart.h"
#include "tellurix/layers/DiagramsData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tlx;

namespace {

// Sets only depth and both picks; a pick of 0 counts as unpicked in the travel-time tests.
DiagramRow row(double depth, double tp, double ts)
{
    DiagramRow r;
    r.depth = depth;
    r.tp = tp;
    r.ts = ts;
    return r;
}

// Turns a braced list into std::vector<double>, so EXPECT_EQ compares whole series.
std::vector<double> vec(std::initializer_list<double> v) { return v; }

} // namespace

TEST(TlxDiagramsTravelTimes, UnpickedRowsAreLeftOutWithoutGaps)
{
    // Row 20 has no S pick and row 30 no P pick; each single curve drops only the rows missing its
    // own pick.
    const DiagramTable t = {row(10, 5, 9), row(20, 7, 0), row(30, 0, 14), row(40, 11, 20)};

    const TravelTimes p = travelTimes(t, Curves::P);
    EXPECT_EQ(p.depth, vec({10, 20, 40}));
    EXPECT_EQ(p.first, vec({5, 7, 11}));
    // A single curve fills only first; second stays empty.
    EXPECT_TRUE(p.second.empty());

    const TravelTimes s = travelTimes(t, Curves::S);
    EXPECT_EQ(s.depth, vec({10, 30, 40}));
    EXPECT_EQ(s.first, vec({9, 14, 20}));

    // Both curves keep only the rows that have both picks.
    const TravelTimes ps = travelTimes(t, Curves::PS);
    EXPECT_EQ(ps.depth, vec({10, 40}));
    EXPECT_EQ(ps.first, vec({5, 11}));
    EXPECT_EQ(ps.second, vec({9, 20}));
    EXPECT_EQ(ps.factor, 1);
    EXPECT_EQ(ps.timeTitle, "times (ms)");
}

// For P or S the factor comes from the first kept time alone: 0.8 at depth 20, after the unpicked
// row 10 is skipped, scales every P time by 10, and a later 0.5 does not. For P+S only the table's
// first row decides: it must carry both picks and a P time below 1.
TEST(TlxDiagramsTravelTimes, TimeFactorTen)
{
    struct Case {
        const char* what;
        DiagramTable rows;
        Curves curves;
        int factor;
    };
    const Case cases[] = {
        {"first kept P time 0.8", {row(10, 0, 0), row(20, 0.8, 3), row(30, 2, 4)}, Curves::P, 10},
        {"first kept P time 1.0", {row(10, 1.0, 3), row(20, 0.5, 4)}, Curves::P, 1},
        {"a later time below 1", {row(10, 2, 3), row(20, 0.5, 4)}, Curves::P, 1},
        {"first kept S time 0.9", {row(10, 0.2, 0), row(20, 5, 0.9)}, Curves::S, 10},
        {"P+S, row 1 P time 0.5", {row(10, 0.5, 2), row(20, 3, 4)}, Curves::PS, 10},
        {"P+S, row 1 unpicked", {row(10, 0, 0), row(20, 0.5, 0.7)}, Curves::PS, 1},
        {"P+S, row 1 S time small only", {row(10, 2, 0.5), row(20, 3, 4)}, Curves::PS, 1},
        {"P+S, row 1 without S pick", {row(10, 0.5, 0), row(20, 0.6, 0.7)}, Curves::PS, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TravelTimes t = travelTimes(c.rows, c.curves);
        EXPECT_EQ(t.factor, c.factor);
        EXPECT_EQ(t.timeTitle, c.factor == 10 ? "times (ms X 10)" : "times (ms)");
        // Each plotted time must equal its source time times the factor; the source row is found
        // by depth, which is unique in every case.
        for (size_t i = 0; i < t.depth.size(); ++i) {
            const DiagramRow& src = *std::find_if(c.rows.begin(), c.rows.end(),
                                                  [&](const DiagramRow& r) { return r.depth == t.depth[i]; });
            const double time = c.curves == Curves::S ? src.ts : src.tp;
            EXPECT_DOUBLE_EQ(t.first[i], time * c.factor);
        }
    }
}

TEST(TlxDiagramsTravelTimes, SelectorTexts)
{
    EXPECT_EQ(curvesOf("P"), Curves::P);
    EXPECT_EQ(curvesOf("S"), Curves::S);
    EXPECT_EQ(curvesOf("P+S"), Curves::PS);
    EXPECT_EQ(curvesOf("p"), Curves::PS);       // typed texts other than the choices
    EXPECT_EQ(curvesOf(""), Curves::PS);
    EXPECT_EQ(curvesOf("P "), Curves::PS);
}

// True only when the second row has a non-zero P time; an empty table, a single row, or a 0 in row
// 2 all fail, even if later rows are picked.
TEST(TlxDiagramsModuli, GuardNeedsTheSecondPTime)
{
    EXPECT_FALSE(hasSecondPick({}));
    EXPECT_FALSE(hasSecondPick({row(10, 5, 6)}));
    EXPECT_FALSE(hasSecondPick({row(10, 5, 6), row(20, 0, 6), row(30, 8, 9)}));
    EXPECT_TRUE(hasSecondPick({row(10, 0, 0), row(20, 4, 0)}));
}

// Shear with L = -5 lowers 900 to -5 and then raises it to 0, which is why a positive value can
// plot at 0.
TEST(TlxDiagramsModuli, ClippingRules)
{
    struct Case { Quantity q; double v, limit, plotted; };
    const Case cases[] = {
        // Young and Poisson: a positive limit lowers, negatives plot at 0.
        {Quantity::Young, 900, 0, 900},      {Quantity::Young, 900, 500, 500},
        {Quantity::Young, -30, 0, 0},        {Quantity::Young, 900, -5, 900},
        {Quantity::Poisson, 0.4, 0.3, 0.3},  {Quantity::Poisson, -0.1, -5, 0},
        // Shear: any non-zero limit lowers, then negatives plot at 0.
        {Quantity::Shear, 900, 500, 500},    {Quantity::Shear, -20, 0, 0},
        {Quantity::Shear, 900, -5, 0},       {Quantity::Shear, 3, -5, 0},
        // Bulk: kept within [-L, L], negatives stay without a limit.
        {Quantity::Bulk, -800, 500, -500},   {Quantity::Bulk, 650, 500, 500},
        {Quantity::Bulk, -800, 0, -800},     {Quantity::Bulk, 200, 500, 200},
        {Quantity::Bulk, 900, -5, 5},        {Quantity::Bulk, -900, -5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.q) << " v=" << c.v << " L=" << c.limit);
        EXPECT_DOUBLE_EQ(clipValue(c.q, c.v, c.limit), c.plotted);
    }
}

TEST(TlxDiagramsModuli, CurveKeepsEveryRowAndTheLargestPositiveValue)
{
    // Shear is set to the negated bulk value, so one table yields both curves.
    DiagramTable t(4);
    const double depth[] = {10, 20, 30, 40};
    const double bulk[] = {-800, 120, 650, 0};
    for (size_t i = 0; i < 4; ++i) {
        t[i].depth = depth[i];
        t[i].bulk = bulk[i];
        t[i].shear = -bulk[i];
    }
    const ModulusCurve b = modulusCurve(t, Quantity::Bulk, 0);
    EXPECT_EQ(b.depth, vec({10, 20, 30, 40}));
    EXPECT_EQ(b.value, vec({-800, 120, 650, 0}));
    ASSERT_TRUE(b.maximum);
    EXPECT_EQ(*b.maximum, 650);

    // With limit 500, 650 is lowered to 500 and -800 is raised to -500, so the maximum follows the
    // clipped values rather than the raw ones.
    const ModulusCurve bl = modulusCurve(t, Quantity::Bulk, 500);
    EXPECT_EQ(bl.value, vec({-500, 120, 500, 0}));
    EXPECT_EQ(*bl.maximum, 500);

    // Shear values 800, -120, -650, 0 plot as 800, 0, 0, 0.
    const ModulusCurve s = modulusCurve(t, Quantity::Shear, 0);
    EXPECT_EQ(s.value, vec({800, 0, 0, 0}));
    EXPECT_EQ(*s.maximum, 800);

    // Nothing above 0: no maximum (the limit box is then emptied).
    DiagramTable zeros(3);
    // Every plotted value is 0, so no value is positive and maximum stays empty.
    EXPECT_FALSE(modulusCurve(zeros, Quantity::Young, 0).maximum);
}

TEST(TlxDiagramsTexts, SymbolSizeAndTooltip)
{
    EXPECT_EQ(symbolSizeOf("5"), 5);
    EXPECT_EQ(symbolSizeOf(""), 0);
    EXPECT_EQ(symbolSizeOf("abc"), 0);
    EXPECT_EQ(symbolSizeOf("2.5"), 2);          // halves to the even neighbour
    EXPECT_EQ(symbolSizeOf("3.5"), 4);
    // Negative and non-numeric texts both give size 0.
    EXPECT_EQ(symbolSizeOf("-3"), 0);

    // The depth is floored (-0.5 gives -1). Each number gets a leading space where a minus sign
    // would go, and two spaces separate the depth's unit from the value.
    EXPECT_EQ(depthTipText(12.7, "  m.", 1520.4, "  m/s"), " 12  m.   1520  m/s");
    EXPECT_EQ(depthTipText(99.99, " m. ", 45.2, " ms"), " 99 m.    45 ms");
    EXPECT_EQ(depthTipText(-0.5, "  m.", 3, " ms"), "-1  m.   3 ms");
}

TEST(TlxDiagramsScale, NiceScaleCoversTheDataWithRoundEnds)
{
    // The step is a round magnitude (100 for a 475-wide span), and the ends are multiples of it
    // that enclose the data: 12 goes down to 0 and 487 up to 500.
    const NiceScale a = niceScale(12.0, 487.0);
    EXPECT_DOUBLE_EQ(a.step, 100.0);
    EXPECT_DOUBLE_EQ(a.min, 0.0);
    EXPECT_DOUBLE_EQ(a.max, 500.0);

    const NiceScale b = niceScale(0.21, 0.38);
    EXPECT_LE(b.min, 0.21);
    EXPECT_GE(b.max, 0.38);
    EXPECT_NEAR(b.step, 0.05, 1e-12);

    // Equal ends are widened on both sides so the axis has a non-zero span, also around 0.
    const NiceScale one = niceScale(100.0, 100.0);     // a single value gets room
    EXPECT_LT(one.min, 100.0);
    EXPECT_GT(one.max, 100.0);

    const NiceScale zero = niceScale(0.0, 0.0);
    EXPECT_LT(zero.min, 0.0);
    EXPECT_GT(zero.max, 0.0);
}
