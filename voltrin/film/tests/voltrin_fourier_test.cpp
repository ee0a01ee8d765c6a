// The Fourier analysis of a selected window and the band and notch filter.

#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/Fourier.h"
#include "voltrin/film/tests/FilmTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace voltrin;

namespace {

// `traces` traces of `samples` samples made by f(j), 1 ms per sample.
template <class F>
PickingState film(int samples, F f, int traces = 1)
{
    PickingState st = voltrin_test::displayFilm(traces, samples, [&](int, int j) { return f(j); });
    st.TraceSpacing = 20;
    return st;
}

void select(PickingState& st, int column, int top, int bottom)
{
    st.MuteYColumnX = column;
    st.MuteYTop = top;
    st.MuteYBottom = bottom;
}

double tone(int j, double hz, double amp = 3000) { return amp * std::sin(2 * std::numbers::pi * hz * j * 0.001); }

} // namespace

TEST(VoltrinFourier, HundredSamplesAtOneMillisecond)
{
    PickingState st = film(1500, [](int j) { return tone(j, 100); });
    select(st, 0, 200, 300);
    const FourierResult r = fourierAnalysis(st, 1.0, 58);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FLOAT_EQ(r.spectrum.T, 0.1f);
    EXPECT_EQ(r.spectrum.N, 50);
    EXPECT_EQ(r.labels, (QStringList{"100", "200", "300", "400", "500"}));
    // 100 Hz is step 10 (10 Hz per step): the largest amplitude, scaled to the plot
    int peak = 1;
    for (int k = 1; k <= 50; ++k)
        if (r.spectrum.A[k] > r.spectrum.A[peak])
            peak = k;
    EXPECT_EQ(peak, 10);
    EXPECT_FLOAT_EQ(r.spectrum.A[10], 58.0f);
    const std::vector<QPoint> s = spectrumPoints(r.spectrum, 58);
    EXPECT_EQ(s[0], QPoint(0, 58));
    EXPECT_EQ(s[10], QPoint(50, 0));
    EXPECT_EQ(s[50].x(), 250);

    // 1201 samples: N = 500
    select(st, 0, 100, 1301);
    EXPECT_EQ(fourierAnalysis(st, 1.0, 58).spectrum.N, 500);

    // the gain doubles the sample plot only
    select(st, 0, 200, 300);
    const std::vector<QPoint> g1 = samplePoints(st, r.spectrum, 1, 327, 68);
    const std::vector<QPoint> g2 = samplePoints(st, r.spectrum, 2, 327, 68);
    EXPECT_EQ(g1[0], QPoint(327, 34));
    EXPECT_EQ(g1[1], QPoint(0, 34));
    for (std::size_t i = 2; i < g1.size(); ++i)
        EXPECT_NEAR(g2[i].y() - 34, 2 * (g1[i].y() - 34), 1);
    EXPECT_FLOAT_EQ(fourierAnalysis(st, 1.0, 58).spectrum.A[10], r.spectrum.A[10]);
}

TEST(VoltrinFourier, SelectionsThatCannotBeAnalysed)
{
    PickingState st = film(200, [](int j) { return j < 100 ? 0.0 : tone(j, 50); }, 2);
    struct Case {
        const char* name;
        int column, top, bottom;
        const char* error;
    };
    const Case cases[] = {
        {"none yet", -1, 0, 0, "Select a time window"},
        {"upward", 0, 150, 120, "Select a time window"},
        {"empty", 0, 150, 150, "Select a time window"},
        {"one sample", 0, 150, 151, "Select a time window"},
        {"past the last sample", 0, 150, 260, "The selected window lies outside the film."},
        {"right of the last trace", 60, 120, 150, "The selected window lies outside the film."},
        {"all zero", 0, 10, 60, "The selected window holds only zero samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select(st, c.column, c.top, c.bottom);
        const FourierResult r = fourierAnalysis(st, 1.0, 58);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.startsWith(QString::fromLatin1(c.error))) << r.error.toStdString();
    }
    // the sample interval, not the display's ms per row, sets T
    st.MsPerPixel = 2.5;
    st.VerticalScale = 2.5;
    select(st, 0, 40, 60);   // samples 100..150
    const FourierResult r = fourierAnalysis(st, 1.0, 58);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.spectrum.s1, 100);
    EXPECT_FLOAT_EQ(r.spectrum.T, 0.05f);
}

TEST(VoltrinFilter, EntriesAreChecked)
{
    FilterEntries e{"100", "0", "0", "0", "0", "0", FilterType::Normal};
    struct Case {
        QString window, f1, f2;
        QString error;
    };
    const Case cases[] = {
        {"1001", "0", "0", "The window must be between 0 and 1000"},
        {"50.5", "0", "0", "The window must be between 0 and 1000"},
        {"0", "0", "0", "The window must be between 0 and 1000"},
        {"abc", "0", "0", "The window must be between 0 and 1000"},
        {"100", "10", "5", "Wrong Filter Value"},
        {"100", "", "5", "Wrong Filter Value"},
        {"100", "1.5", "5", "Wrong Filter Value"},
        {"100", "5", "10", ""},
    };
    for (const Case& c : cases) {
        e.window = c.window;
        e.f1 = c.f1;
        e.f2 = c.f2;
        const FilterPlan p = checkFilter(e, 1.0, 1000);
        EXPECT_EQ(p.ok, c.error.isEmpty()) << c.window.toStdString();
        EXPECT_EQ(p.error, c.error);
    }
    e = {"100", "5", "10", "20", "30", "0", FilterType::HighCut};
    const FilterPlan p = checkFilter(e, 1.0, 1000);
    EXPECT_EQ(p.L, 100);
    EXPECT_EQ(p.f1, 5);   // disabled boxes are read all the same
}

TEST(VoltrinFilter, UnshapedWindowsReturnTheirSamplesLessTheirMean)
{
    for (int L : {100, 101}) {
        SCOPED_TRACE(L);
        PickingState st = film(1000, [](int j) { return 500 + tone(j, 30, 2000) + tone(j, 170, 800); });
        const std::vector<qint16> before = st.film.DisplayTrace[1];
        // Low-Cut from step 0: no step is shaped (the notch 0 touches nothing)
        const FilterPlan p = checkFilter({QString::number(L), "0", "0", "0", "0", "0", FilterType::LowCut}, 1.0, 1000);
        ASSERT_TRUE(p.ok);
        const int windows = applyFilter(st.film, p, 1.0);
        EXPECT_EQ(windows, 1000 / L);
        const int M = 2 * std::min(L / 2, kMaxSteps) + 1;
        double mean = 0;
        for (int j = 0; j < M; ++j)
            mean += j < 1000 ? before[std::size_t(j)] : 0;
        mean /= M;
        for (int j = 0; j < L; ++j)
            EXPECT_NEAR(st.film.DisplayTrace[1][j], before[std::size_t(j)] - mean, 1.01) << j;
        // samples after the last whole window stay
        for (int j = windows * L; j < 1000; ++j)
            EXPECT_EQ(st.film.DisplayTrace[1][j], before[std::size_t(j)]);
        EXPECT_TRUE(st.film.FilmUnchanged);
    }
}

TEST(VoltrinFilter, BandAndNotchRemoveTheirSteps)
{
    // 100 ms windows at 1 ms: 10 windows, N 50, 10 Hz per step (T = 101 ms here)
    PickingState st = film(1000, [](int j) { return tone(j, 9.9 * 3, 3000) + tone(j, 9.9 * 30, 3000); });
    FilterPlan p = checkFilter({"100", "0", "0", "5", "8", "0", FilterType::HighCut}, 1.0, 1000);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(applyFilter(st.film, p, 1.0), 10);
    // what remains of the first window is the low tone
    Spectrum sp;
    sp.N = 50;
    sp.T = 0.101f;
    spectrumSums(sp, st.film.DisplayTrace[1], 0, 1.0);
    EXPECT_GT(sp.A[3], 10 * sp.A[30]);
    // a notch on the low tone's step takes it out instead
    PickingState n = film(1000, [](int j) { return tone(j, 9.9 * 3, 3000); });
    p = checkFilter({"100", "0", "0", "0", "0", "3", FilterType::LowCut}, 1.0, 1000);
    applyFilter(n.film, p, 1.0);
    int largest = 0;
    for (qint16 v : n.film.DisplayTrace[1])
        largest = std::max(largest, std::abs(int(v)));
    EXPECT_LT(largest, 400);
    // corner values beyond N shape nothing outside the arrays
    Spectrum s2;
    s2.N = 5;
    s2.Re.fill(1);
    s2.Im.fill(1);
    shapeSpectrum(s2, FilterPlan{true, {}, 10, -3, 900, 700, 800, 600, FilterType::Normal});
    EXPECT_EQ(s2.Re[6], 1.0f);
}
