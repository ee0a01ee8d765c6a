// Layer table computations on plain tables: worked cases, layer check,
// fit ranges, moduli, empty results where nothing can be computed, edits,
// smoothing and the rebuild.

#include "tellurix/layers/LayerTable.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>

using namespace tlx;
using namespace tlx::layers;

namespace {

// A table from columns of numbers given as texts; an empty list leaves that column empty.
struct Columns {
    QStringList depth, layer, tp, ts, density;
};

LayerTable makeTable(const Columns& c)
{
    LayerTable t;
    const int n = int(c.depth.size());
    t.rows.resize(size_t(n));
    for (int i = 1; i <= n; ++i) {
        auto pick = [&](const QStringList& l) { return i - 1 < l.size() ? l[i - 1] : QString(); };
        t.cell(i, ColRowNumber) = QString::number(i);
        t.cell(i, ColDepth) = pick(c.depth);
        t.cell(i, ColLayer) = pick(c.layer);
        t.cell(i, ColTp) = pick(c.tp);
        t.cell(i, ColTs) = pick(c.ts);
        t.cell(i, ColDensity) = c.density.isEmpty() ? QStringLiteral("2.65") : pick(c.density);
    }
    return t;
}

QStringList column(const LayerTable& t, int c)
{
    QStringList out;
    for (int i = 1; i <= t.count(); ++i)
        out << t.cell(i, c);
    return out;
}

QStringList split(const char* s) { return QString::fromLatin1(s).split(',', Qt::KeepEmptyParts); }

} // namespace

// The worked cases of the layer computation, one table each.
struct WorkedCase {
    const char* name;
    const char* depth;
    const char* layer;
    const char* tp;
    const char* ts;
    double distance;
    const char* vp;   // expected column 5
    const char* vs;   // expected column 6
};

void PrintTo(const WorkedCase& w, std::ostream* os) { *os << w.name; }

class WorkedCases : public ::testing::TestWithParam<WorkedCase> {};

TEST_P(WorkedCases, Velocities)
{
    const WorkedCase& w = GetParam();
    LayerTable t = makeTable({split(w.depth), split(w.layer), split(w.tp), split(w.ts), {}});
    const LayerCheck check = layers::Calcul_Grid2(t, w.distance);
    EXPECT_TRUE(check == LayerCheck::Grouped || check == LayerCheck::Single);
    EXPECT_EQ(column(t, ColVp), split(w.vp)) << w.name;
    EXPECT_EQ(column(t, ColVs), split(w.vs)) << w.name;
}

INSTANTIATE_TEST_SUITE_P(
    TlxLayers, WorkedCases,
    ::testing::Values(
        // fit over rows 1-3: slope 0.45 ms per m; over rows 2-4: 0.4
        WorkedCase{"one layer per row", "100,200,300,400", "1,2,3,4", "50,100,140,180",
                   "50,100,140,180", 0, "2222,2500,2500,2500", "2222,2500,2500,2500"},
        // ranges 1-4, 3-7, 6-9; each row keeps the last range that covers it
        WorkedCase{"three layers", "10,20,30,40,50,60,70,80,90", "1,1,1,2,2,2,3,3,3",
                   "10,20,30,35,40,45,47,49,51", "10,20,30,35,40,45,47,49,51", 0,
                   "1176,1176,2272,2272,2272,5000,5000,5000,5000",
                   "1176,1176,2272,2272,2272,5000,5000,5000,5000"},
        WorkedCase{"all one layer", "100,200,300", "1,1,1", "50,100,150", "100,200,300", 0,
                   "2000,2000,2000", "1000,1000,1000"},
        WorkedCase{"single row", "100", "1", "50", "100", 0, "2000", "1000"},
        // shot-to-receiver distance 50 from a distance of 30 at depth 40
        WorkedCase{"single row with distance", "40", "1", "25", "50", 30, "2000", "1000"}),
    [](const auto& info) {
        std::string s = info.param.name;
        for (char& ch : s)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST(TlxLayers, FitRangesFollowLayerBoundaries)
{
    auto ranges = [](const char* layers) {
        QStringList l = split(layers);
        QStringList depths;
        for (int i = 0; i < l.size(); ++i) depths << QString::number(10 * (i + 1));
        return fitRanges(makeTable({depths, l, {}, {}, {}}));
    };
    using R = std::vector<std::pair<int, int>>;
    EXPECT_EQ(ranges("1,1,1,2,2,2,3,3,3"), (R{{1, 4}, {3, 7}, {6, 9}}));
    EXPECT_EQ(ranges("1,2,3,4,5"), (R{{1, 2}, {1, 3}, {2, 4}, {3, 5}}));
    EXPECT_EQ(ranges("1,1,1,1"), (R{{1, 4}}));
    EXPECT_EQ(ranges("1,2"), (R{{1, 2}}));
}

TEST(TlxLayers, SingleRowModuli)
{
    LayerTable t = makeTable({{"100"}, {"1"}, {"50"}, {"100"}, {"2.65"}});
    EXPECT_EQ(layers::Calcul_Grid2(t, 0), LayerCheck::Single);
    EXPECT_EQ(t.cell(1, ColVp), "2000");
    EXPECT_EQ(t.cell(1, ColVs), "1000");
    EXPECT_EQ(t.cell(1, ColPoisson), " .33");
    EXPECT_EQ(t.cell(1, ColShear), " 2650");
    EXPECT_EQ(t.cell(1, ColYoung), " 7049");
    EXPECT_EQ(t.cell(1, ColBulk), " 6910.78");
}

TEST(TlxLayers, PoissonRatio)
{
    EXPECT_EQ(Poisson_Ratio(2000.0, 1000.0), 0.33);
    EXPECT_EQ(Poisson_Ratio(2000.0, 0.0), 0.0);
    EXPECT_EQ(Poisson_Ratio(0.0, 1000.0), 0.0);
    // 0.2979 is cut once, to .29
    EXPECT_EQ(Poisson_Ratio(1870.0, 1000.0), 0.29);
    EXPECT_EQ(Poisson_Ratio(1500.0, 1500.0), std::nullopt);
    EXPECT_EQ(Poisson_Ratio(std::nullopt, 1500.0), std::nullopt);
}

TEST(TlxLayers, ModuliAreEmptyWhereTheirInputsAre)
{
    // Vp = Vs: no ratio, so neither Young's nor bulk modulus; the shear modulus stands.
    Moduli m = computeModuli(1500.0, 1500.0, 2.0);
    EXPECT_EQ(m.poisson, std::nullopt);
    EXPECT_EQ(m.shear, 4500.0);
    EXPECT_EQ(m.young, std::nullopt);
    EXPECT_EQ(m.bulk, std::nullopt);
    // Vs missing: everything empty.
    m = computeModuli(2000.0, std::nullopt, 2.0);
    EXPECT_FALSE(m.poisson || m.shear || m.young || m.bulk);
    // A velocity of 0 is a value: ratio 0 and zero moduli.
    m = computeModuli(2000.0, 0.0, 2.65);
    EXPECT_EQ(m.poisson, 0.0);
    EXPECT_EQ(m.shear, 0.0);
    EXPECT_EQ(m.young, 0.0);
    EXPECT_EQ(m.bulk, 0.0);
}

TEST(TlxLayers, UncomputableVelocitiesAreEmptyNotCarriedOver)
{
    // Rows 3 and 4 have no P pick and no S pick: the range 2-4 has a single
    // picked row, 3-5 only row 5 -> empty, never the velocity of another range.
    LayerTable t = makeTable({split("100,200,300,400,500"), split("1,2,3,4,5"),
                              split("50,100,0,0,250"), split("100,0,0,0,500"), {}});
    // stale texts from an earlier computation must not survive
    for (int i = 1; i <= 5; ++i)
        for (int c : {ColVp, ColVs, ColPoisson, ColShear, ColYoung, ColBulk})
            t.cell(i, c) = QStringLiteral("999");
    ASSERT_EQ(layers::Calcul_Grid2(t, 0), LayerCheck::Grouped);
    // ranges 1-2, 1-3, 2-4, 3-5: row 1 from 1-3 (P rows 1,2), rows 2.. from later ranges
    EXPECT_EQ(column(t, ColVp), split("2000,,,,"));
    // S: range 1-3 has one S pick only, so even row 1 is empty
    EXPECT_EQ(column(t, ColVs), split(",,,,"));
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(t.cell(i, ColPoisson), QString()) << i;
        EXPECT_EQ(t.cell(i, ColShear), QString()) << i;
        EXPECT_EQ(t.cell(i, ColYoung), QString()) << i;
        EXPECT_EQ(t.cell(i, ColBulk), QString()) << i;
    }
}

TEST(TlxLayers, RangeWithoutPPicksGetsNoSVelocity)
{
    LayerTable t = makeTable({split("100,200,300"), split("1,1,1"), split("0,0,0"),
                              split("100,200,300"), {}});
    t.cell(2, ColVs) = QStringLiteral("777");
    Regress_Velocities(t, 1, 3);
    EXPECT_EQ(column(t, ColVp), split(",,"));
    EXPECT_EQ(column(t, ColVs), split(",,"));
}

TEST(TlxLayers, SingleRowWithoutSPick)
{
    LayerTable t = makeTable({{"100"}, {"1"}, {"50"}, {"0"}, {}});
    t.cell(1, ColVs) = QStringLiteral("1234");
    t.cell(1, ColPoisson) = QStringLiteral(" .25");
    layers::Calcul_Grid2(t, 0);
    EXPECT_EQ(t.cell(1, ColVp), "2000");
    EXPECT_EQ(t.cell(1, ColVs), QString());
    EXPECT_EQ(t.cell(1, ColPoisson), QString());
    EXPECT_EQ(t.cell(1, ColBulk), QString());
}

TEST(TlxLayers, LayerCheck)
{
    struct Case {
        const char* layers;
        LayerCheck expected;
    } cases[] = {
        {"1,3", LayerCheck::Jump},
        {"2,1", LayerCheck::Decreasing},
        {",1,2", LayerCheck::ZeroLayer},   // empty first layer: stop without a message
        {"1,,2", LayerCheck::Decreasing},  // an empty layer below row 1 reads 0: a decrease
        {"1,2,", LayerCheck::Decreasing},  // empty layer in the last row
        {"abc,1", LayerCheck::ZeroLayer},
        {"2,2,3", LayerCheck::Grouped},    // any non-zero start is accepted
        {"5", LayerCheck::Single},
    };
    for (const Case& c : cases) {
        QStringList l = split(c.layers);
        QStringList depths, times;
        for (int i = 0; i < l.size(); ++i) {
            depths << QString::number(100 * (i + 1));
            times << QString::number(50 * (i + 1));
        }
        LayerTable t = makeTable({depths, l, times, times, {}});
        for (int i = 1; i <= t.count(); ++i)
            t.cell(i, ColVp) = QStringLiteral("keep");
        const LayerCheck got = layers::Calcul_Grid2(t, 0);
        EXPECT_EQ(got, c.expected) << c.layers;
        if (got != LayerCheck::Grouped && got != LayerCheck::Single) {
            for (int i = 1; i <= t.count(); ++i)
                EXPECT_EQ(t.cell(i, ColVp), "keep") << c.layers;   // nothing computed
        }
    }
    EXPECT_EQ(layerCheckMessage(LayerCheck::Jump), " Check your layer number ");
    EXPECT_EQ(layerCheckMessage(LayerCheck::Decreasing), "Check your layer number  ");
}

TEST(TlxLayers, CheckColoursAndTexts)
{
    LayerTable t = makeTable({split("1,2,3,4"), split(" 1, 2,2.6,3"), {}, {}, {}});
    ASSERT_EQ(checkLayers(t), LayerCheck::Grouped);
    EXPECT_EQ(column(t, ColLayer), split("1,2,3,3"));
    EXPECT_EQ(t.row(1).layerColour, CellColour::fromRgb(224, 224, 224));
    EXPECT_EQ(t.row(2).layerColour, CellColour::fromRgb(192, 192, 192));
    EXPECT_EQ(t.row(3).layerColour, CellColour::fromRgb(128, 128, 128));

    // A stop keeps the colours of the rows checked so far: red for multiples of 3.
    LayerTable s = makeTable({split("1,2,3"), split("1,3,4"), {}, {}, {}});
    ASSERT_EQ(checkLayers(s), LayerCheck::Jump);
    EXPECT_EQ(s.row(1).layerColour.kind, CellColour::Keep);
    EXPECT_EQ(s.row(2).layerColour, CellColour::fromRgb(255, 15, 14));
    EXPECT_EQ(s.row(3).layerColour.kind, CellColour::Keep);
}

TEST(TlxLayers, RebuildKeepsLayersAndDensities)
{
    LayerTable t = makeTable({split("1,2,3,4"), split("1,1,2,2"), {}, {}, split("2.65,2.65,2.7,2.7")});
    t.cell(2, ColVp) = QStringLiteral("1500");
    std::vector<std::optional<float>> depths{10.5f, 20.f, 30.f, 40.f, 50.f};
    std::vector<Variant> fbpP{std::nullopt, 12.5, std::nullopt, 0.5, 14.0};   // index 0 unused
    std::vector<Variant> fbpS{std::nullopt, 30.0};                            // shorter than the table
    rebuild(t, 5, depths, fbpP, fbpS);
    ASSERT_EQ(t.count(), 5);
    EXPECT_EQ(column(t, ColRowNumber), split("1,2,3,4,5"));
    EXPECT_EQ(column(t, ColDepth), split("10.5,20,30,40,50"));
    EXPECT_EQ(column(t, ColLayer), split("1,1,2,2, 5"));
    EXPECT_EQ(column(t, ColDensity), split("2.65,2.65,2.7,2.7,2.65"));
    EXPECT_EQ(column(t, ColTp), split(" 12.5, 0, .5, 14, 0"));
    EXPECT_EQ(column(t, ColTs), split(" 30, 0, 0, 0, 0"));
    EXPECT_EQ(t.cell(2, ColVp), "1500");   // computed columns are not touched
    EXPECT_EQ(t.row(3).layerColour, CellColour::fromRgb(255, 255, 224));
    EXPECT_EQ(t.row(4).layerColour, CellColour::fromRgb(255, 255, 255));
    EXPECT_EQ(t.row(5).layerColour, CellColour::buttonFace());

    rebuild(t, 2, depths, fbpP, fbpS);
    EXPECT_EQ(t.count(), 2);
}

TEST(TlxLayers, EditPropagation)
{
    LayerTable t = makeTable({split("1,2,3,4,5,6"), split("1,2,3,4,5,6"), {}, {}, {}});
    t.cell(5, ColLayer) = QStringLiteral("3");
    propagateEdit(t, 5, ColLayer);
    EXPECT_EQ(column(t, ColLayer), split("1,2,3,4,3,3"));
    t.cell(3, ColLayer) = QStringLiteral("2.7");
    propagateEdit(t, 3, ColLayer);
    EXPECT_EQ(column(t, ColLayer), split("1,2,3,3,3,3"));
    t.cell(1, ColLayer) = QStringLiteral("9");
    propagateEdit(t, 1, ColLayer);
    EXPECT_EQ(t.cell(1, ColLayer), "1");

    t.cell(4, ColDensity) = QStringLiteral("2.70");
    propagateEdit(t, 4, ColDensity);
    EXPECT_EQ(column(t, ColDensity), split("2.65,2.65,2.65,2.7,2.7,2.7"));
    t.cell(1, ColDensity) = QStringLiteral("3");
    propagateEdit(t, 1, ColDensity);
    EXPECT_EQ(column(t, ColDensity), split("3,2.65,2.65,2.7,2.7,2.7"));

    resetLayers(t);
    EXPECT_EQ(column(t, ColLayer), split("1,2,3,4,5,6"));
}

TEST(TlxLayers, Smoothing)
{
    struct Case {
        const char* tp;
        const char* expected;
    } cases[] = {
        {"10,20,30,40", "10, 20, 30, 36.66"},
        {"10,0,30,40", "10, 20, 30, 36.66"},             // a zero between 10 and 30 becomes 20
        {"0,8,0,5", "0, 4, 4.5, 4.83"},                  // both neighbours 0: half its own value
        {"10.1,10.2,10.3,10.4", "10.1, 10.2, 10.3, 10.36"},  // no cut below a whole hundredth
    };
    for (const Case& c : cases) {
        QStringList tp = split(c.tp);
        QStringList depths;
        for (int i = 0; i < tp.size(); ++i) depths << QString::number(i + 1);
        LayerTable t = makeTable({depths, depths, tp, tp, {}});
        smoothPicks(t);
        EXPECT_EQ(column(t, ColTp), split(c.expected)) << c.tp;
        EXPECT_EQ(column(t, ColTs), split(c.expected)) << c.tp;
    }
}

TEST(TlxLayers, CorrectDepthsFromVerticalDepths)
{
    LayerTable t = makeTable({split("40,100,7"), split("1,2,3"), {}, {}, {}});
    std::vector<std::optional<double>> vertical{40.0, 100.0};   // row 3 has none: kept
    correctDepths(t, 30, vertical);
    EXPECT_EQ(column(t, ColDepth), split("50.00,104.40,7"));
    correctDepths(t, 30, vertical);   // again: the same distances, never compounded
    EXPECT_EQ(column(t, ColDepth), split("50.00,104.40,7"));
}

TEST(TlxLayers, ValuesForDiagrams)
{
    LayerTable t = makeTable({{"100"}, {"1"}, {"50"}, {"0"}, {}});
    layers::Calcul_Grid2(t, 0);
    const auto v = layerValues(t);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].row, 1);
    EXPECT_EQ(v[0].depth, 100.0);
    EXPECT_EQ(v[0].tp, 50.0);
    EXPECT_EQ(v[0].ts, 0.0);
    EXPECT_EQ(v[0].vp, 2000.0);
    EXPECT_EQ(v[0].vs, std::nullopt);      // could not be computed
    EXPECT_EQ(v[0].poisson, std::nullopt);
    EXPECT_EQ(v[0].density, 2.65);
}
