// The automatic first-break picker on the real films, against the hand picks
// of 102.dat, and its tests on synthetic traces.

#include "voltrin/film/AutoPicker.h"
#include "voltrin/film/FilmSamples.h"
#include "voltrin/film/Seg2File.h"
#include "voltrin/film/tests/FilmTestFiles.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace voltrin;
using namespace voltrin_test;

namespace {

Seg2Film loadReal(const QString& rel, bool eachTrace = false)
{
    LoadResult r = LoadSeg2Film(testdata(rel), 0.001);
    EXPECT_TRUE(r.ok);
    NormaliseFilm(r.film, true, eachTrace);
    return r.film;
}

// trace -> ms of the hand-pick fixture
std::map<int, double> handPicks()
{
    std::map<int, double> picks;
    const QStringList lines = QString::fromUtf8(readAll(testdata(QStringLiteral("voltrin/102_handpicks.txt"))))
                                  .split(QLatin1Char('\n'));
    for (const QString& l : lines) {
        if (l.startsWith(QLatin1Char('#')) || l.trimmed().isEmpty())
            continue;
        const QStringList f = l.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        picks[f[0].toInt()] = f[1].toDouble();
    }
    return picks;
}

} // namespace

TEST(VoltrinPicker, CountersOfTheRealFilms)
{
    const PickerRun run = scanFilm(loadReal(k102));
    EXPECT_EQ(pickerMessage(run),
              QStringLiteral("\tIdentified Evenements :\n\n139 by Correlation Method\n"
                             "99 by 'Exponential' Shape\n"
                             "20 by Standard Deviation in signal different to noise\n"
                             "20 by Linear Squar Prediction\n\n"
                             "Would you like to refine pointing ?\n"));
    // past 255 events the box shows the counters modulo 256
    const PickerRun big = scanFilm(loadReal(k10690));
    EXPECT_EQ(big.eventsTotal, 811);
    EXPECT_EQ(big.events, 811 % 256);
    const QStringList shown = pickerMessage(big).split(QLatin1Char('\n'));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("43 ")));
    EXPECT_TRUE(shown[3].startsWith(QStringLiteral("216 ")));
    EXPECT_TRUE(shown[4].startsWith(QStringLiteral("68 ")));
    EXPECT_TRUE(shown[5].startsWith(QStringLiteral("17 ")));
}

TEST(VoltrinPicker, PicksOf102AgainstTheHandPicks)
{
    const Seg2Film film = loadReal(k102);
    PickingState st;
    st.film = film;
    const PickerRun run = scanFilm(film);
    writeAutoPicks(st, run, 0);   // answer No
    const std::map<int, double> hand = handPicks();
    ASSERT_EQ(hand.size(), 24u);
    const double tolerance = 2.0;
    int nearInFirstFive = 0, picked = 0, within = 0;
    std::printf("trace  hand ms  auto ms  auto - hand\n");
    for (int t = 1; t <= 24; ++t) {
        const double p = st.Pick[t];
        const double h = hand.at(t);
        std::printf("%5d %8.3f %8.3f %s\n", t, h, p,
                    p == 0 ? "no pick" : qPrintable(QString::number(p - h, 'f', 3)));
        if (p == 0)
            continue;
        ++picked;
        within += std::fabs(p - h) <= tolerance;
        if (t <= 5 && std::fabs(p - h) <= tolerance)
            ++nearInFirstFive;
        EXPECT_GE(p, h - tolerance) << "trace " << t << " picked more than 2 ms before its first break";
    }
    std::printf("picked %d of 24, %d within %.0f ms of the hand picks\n", picked, within, tolerance);
    EXPECT_GE(nearInFirstFive, 4);
    EXPECT_EQ(picked, 20);
    for (int t : {19, 21, 23, 24})
        EXPECT_EQ(st.Pick[t], 0.0f) << t;
}

TEST(VoltrinPicker, RefinementAndDisplayModes)
{
    const Seg2Film film = loadReal(k102);
    PickerRun run = scanFilm(film);
    const std::vector<int> before = run.onset;
    const Refinement r = refineOnsets(run, film);
    EXPECT_EQ(r.refined, 9.0f);
    EXPECT_EQ(r.unrefined, 11);
    PickingState st;
    st.film = film;
    writeAutoPicks(st, run, r.meanShift());
    for (int t = 1; t <= 24; ++t)
        if (before[t] == 0)
            EXPECT_EQ(st.Pick[t], 0.0f) << "a trace without onset keeps no pick";
        else
            EXPECT_NE(st.Pick[t], 0.0f);
    // the picks are sample positions: the display mode does not enter
    PickingState fit;
    fit.film = film;
    fit.VerticalScale = 3.7;
    fit.MsPerPixel = 0.4625;
    writeAutoPicks(fit, scanFilm(film), 0);
    PickingState plain;
    plain.film = film;
    writeAutoPicks(plain, scanFilm(film), 0);
    EXPECT_EQ(fit.Pick, plain.Pick);
}

TEST(VoltrinPicker, ShortFilmsAndQuietTraces)
{
    Seg2Film f;
    f.TraceCount = 2;
    f.SampleCount = 12;
    f.DisplayTrace.assign(3, std::vector<qint16>(12, 100));
    EXPECT_EQ(scanFilm(f).onset, (std::vector<int>{0, 0, 0}));   // 12 samples: not scanned
    // a dead film: no event, no pick, M = 0 after Yes
    f.SampleCount = 400;
    f.DisplayTrace.assign(3, std::vector<qint16>(400, 0));
    PickerRun run = scanFilm(f);
    EXPECT_EQ(run.eventsTotal, 0);
    const Refinement r = refineOnsets(run, f);
    EXPECT_EQ(r.meanShift(), 0.0f);
    // a clean exponential onset in noise is accepted near its start
    std::vector<qint16> tr(400);
    unsigned seed = 7;
    for (int j = 0; j < 400; ++j) {
        seed = seed * 1103515245u + 12345u;
        const int noise = int((seed >> 16) % 41) - 20;
        const double signal = j >= 200 ? -std::min(9000.0, 30.0 * std::exp((j - 200) * 0.6)) : 0.0;
        tr[std::size_t(j)] = qint16(noise + signal);
    }
    f.TraceCount = 1;
    f.DisplayTrace = {{}, tr};
    run = scanFilm(f);
    EXPECT_EQ(run.acceptedTotal, 1);
    EXPECT_NEAR(run.onset[1], 200, 4);
}

TEST(VoltrinPicker, LevinsonSolvesTheNormalEquations)
{
    // a noisy window: the recursion's filter must solve the Toeplitz system of
    // its own (loaded) autocorrelations, here solved directly in double
    std::vector<float> x(40);
    unsigned seed = 11;
    for (float& v : x) {
        seed = seed * 1103515245u + 12345u;
        v = float(int((seed >> 16) % 2001) - 1000);
    }
    const int n = 10;
    const std::vector<float> a = LevinsonPredictor(n, x);
    const int p = int(a.size()) - 1;
    ASSERT_GE(p, 2);
    EXPECT_EQ(a[1], 1.0f);
    std::vector<double> r(12, 0.0);
    for (int lag = 0; lag < 12; ++lag)
        for (int u = n - 1; u <= n + 12 - lag; ++u)
            r[std::size_t(lag)] += double(x[std::size_t(u)]) * x[std::size_t(u + lag)];
    r[0] *= 1.001;
    // sum_{i=1..p} a_i r(|i - j|) = 0 for j = 2..p, a_1 = 1
    const int m = p - 1;
    std::vector<std::vector<double>> A(std::size_t(m), std::vector<double>(std::size_t(m + 1)));
    for (int j = 2; j <= p; ++j) {
        for (int i = 2; i <= p; ++i)
            A[std::size_t(j - 2)][std::size_t(i - 2)] = r[std::size_t(std::abs(i - j))];
        A[std::size_t(j - 2)][std::size_t(m)] = -r[std::size_t(j - 1)];
    }
    for (int c = 0; c < m; ++c)
        for (int row = c + 1; row < m; ++row) {
            const double f = A[std::size_t(row)][std::size_t(c)] / A[std::size_t(c)][std::size_t(c)];
            for (int k = c; k <= m; ++k)
                A[std::size_t(row)][std::size_t(k)] -= f * A[std::size_t(c)][std::size_t(k)];
        }
    std::vector<double> sol(static_cast<std::size_t>(m));
    for (int row = m - 1; row >= 0; --row) {
        double v = A[std::size_t(row)][std::size_t(m)];
        for (int k = row + 1; k < m; ++k)
            v -= A[std::size_t(row)][std::size_t(k)] * sol[std::size_t(k)];
        sol[std::size_t(row)] = v / A[std::size_t(row)][std::size_t(row)];
    }
    for (int i = 2; i <= p; ++i)
        EXPECT_NEAR(a[std::size_t(i)], sol[std::size_t(i - 2)], 1e-3) << i;
    // the test leaves the window as it found it (up to single-precision rounding)
    std::vector<float> y = x;
    PredictionOnsetTest(n, y);
    for (std::size_t i = 0; i < x.size(); ++i)
        EXPECT_NEAR(y[i], x[i], 1e-3);
}
