// suresamp and suxcor: sample values stated from their rules.
#include "sumodules/lib/Interpolation.h"
#include "sumodules/modules/Modules.h"
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace sutest;

namespace {

std::vector<float> samplesOf(const std::string& su, int ns, int trace) {
    std::vector<float> s(static_cast<std::size_t>(ns));
    std::memcpy(s.data(), su.data() + trace * (240 + 4 * std::size_t(ns)) + 240, 4 * s.size());
    return s;
}

// Two traces of a slow cosine (0.03 cycles per sample), different per trace.
std::vector<Trace> cosines(int ns, int dt) {
    std::vector<Trace> rec;
    for (int t = 0; t < 2; ++t) {
        Trace tr = makeTrace(t, ns, dt);
        putI16(tr, DELRT, 20);
        for (int j = 0; j < ns; ++j)
            tr.s[j] = static_cast<float>(std::cos(2 * 3.14159265358979 * 0.03 * j + t) * 100);
        rec.push_back(tr);
    }
    return rec;
}

// Three sines below 0.6 of Nyquist, sampled at time t (s).
double bandLimited(double t) {
    const double pi = 3.14159265358979;
    return 60 * std::sin(2 * pi * 25 * t + 0.4) + 30 * std::cos(2 * pi * 80 * t) +
           10 * std::sin(2 * pi * 145 * t + 1.1);
}

// The correlation of a with b at every lag -(na-1) .. nb-1, in double precision.
std::vector<double> correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const std::size_t na = a.size(), nb = b.size();
    std::vector<double> c(na + nb - 1, 0.0);
    for (std::size_t j = 0; j < na; ++j)
        for (std::size_t i = 0; i < nb; ++i) c[i + na - 1 - j] += double(a[j]) * b[i];
    return c;
}

}  // namespace

TEST(SuModulesSuresamp, InterpolationTableRows) {
    // Rows 0 and 512 take one sample; rows between are least-squares sinc fits for
    // 0.066 + 0.265 ln 8 of Nyquist, here solved by hand (Gauss, double precision).
    EXPECT_NEAR(sumod::kInterpolationBand, 0.6170520085, 1e-10);
    EXPECT_EQ(sumod::interpolationRow(0), (sumod::InterpolationRow{0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(sumod::interpolationRow(512), (sumod::InterpolationRow{0, 0, 0, 0, 1, 0, 0, 0}));
    const double half[8] = {-0.0116483873, 0.0505961, -0.155310766, 0.615490519,
                            0.615490519, -0.155310766, 0.0505961, -0.0116483873};
    const double quarter[8] = {-0.00884732928, 0.0398220483, -0.132439867, 0.877203269,
                               0.293185694, -0.0953836147, 0.033060885, -0.00784774173};
    const sumod::InterpolationRow& mid = sumod::interpolationRow(256);
    const sumod::InterpolationRow& q = sumod::interpolationRow(128);
    for (int m = 0; m < 8; ++m) {
        EXPECT_NEAR(mid[m], half[m], 1e-7) << m;
        EXPECT_NEAR(mid[m], mid[7 - m], 1e-7) << m;  // d = 0.5: symmetric
        EXPECT_NEAR(q[m], quarter[m], 1e-7) << m;
        // Row 512 - j mirrors row j.
        EXPECT_NEAR(sumod::interpolationRow(384)[m], q[7 - m], 1e-7) << m;
    }
}

TEST(SuModulesSuresamp, BandLimitedTracesUpAndDown) {
    // 400 samples at 2 ms (Nyquist 250 Hz, the highest sine at 0.58 of it), delrt 10 ms.
    Trace t = makeTrace(0, 400, 2000);
    putI16(t, DELRT, 10);
    for (int j = 0; j < 400; ++j) t.s[j] = static_cast<float>(bandLimited(0.010 + 0.002 * j));
    const std::string in = bytesOf({t});
    struct Case { std::vector<std::string> args; int nt; double dt, t0; };
    const Case cases[] = {
        {{"nt=1597", "dt=.0005"}, 1597, 0.0005, 0.010},           // up by 4
        {{"nt=600", "dt=.00131", "tmin=.0123"}, 600, 0.00131, 0.0123},  // up, off the grid
        {{"nt=290", "dt=.00273"}, 290, 0.00273, 0.010},           // down
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSuresamp, c.args, in);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<float> y = samplesOf(r.out, c.nt, 0);
        double worst = 0;
        for (int i = 0; i < c.nt; ++i) {
            const double time = c.t0 + c.dt * i;
            if (time < 0.010 + 0.002 * 8 || time > 0.010 + 0.002 * 391) continue;  // ends
            worst = std::max(worst, std::fabs(y[i] - bandLimited(time)));
        }
        // Errors well under 1 % of the peak (100): 0.04 to 0.07 % here.
        EXPECT_LT(worst, 0.002 * 100) << c.args[1] << ": worst error " << worst;
    }
}

TEST(SuModulesSuresamp, PositionsInSinglePrecisionOnALongTrace) {
    // 8000 samples at 4 ms resampled to 1.3 ms: every output sample is the table row
    // and the 8 samples that single-precision positions pick, summed left to right.
    Trace t = makeTrace(0, 8000, 4000);
    std::mt19937 gen(3);
    std::normal_distribution<float> noise;
    for (float& v : t.s) v = noise(gen);
    const MemoryRun r = runInMemory(sumod::kSuresamp, {"nt=24000", "dt=.0013"}, bytesOf({t}));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<float> y = samplesOf(r.out, 24000, 0);
    const float s = 1.0f / 0.004f, b = 8.0f - 0.0f * s;
    int rowsUnlikeDouble = 0;
    for (int i = 0; i < 24000; ++i) {
        const float x = 0.0f + static_cast<float>(i) * 0.0013f;
        const float u = b + x * s;
        const int whole = static_cast<int>(u);
        const float f = u - static_cast<float>(whole);
        const int row = static_cast<int>(f * 512.0f + 0.5f);
        const double ud = 8.0 + double(x) / 0.004;
        rowsUnlikeDouble += row != static_cast<int>((ud - std::floor(ud)) * 512 + 0.5);
        float sum = 0;
        for (int m = 0; m < 8; ++m) {
            const int k = whole - 11 + m;
            if (k >= 0 && k < 8000) sum += t.s[k] * sumod::interpolationRow(row)[m];
        }
        ASSERT_EQ(y[i], sum) << "sample " << i;
    }
    EXPECT_GT(rowsUnlikeDouble, 100);  // the case tells single from double positions
}

TEST(SuModulesSuresamp, OtherTraceIdsUseD1AndF1) {
    // The SU tutorial traces (64 samples) as a trace id other than seismic: d1 and f1
    // give the positions, the new interval goes to d1, dt and delrt stay.
    std::string in = testData("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su");
    ASSERT_EQ(in.size(), 32u * 496);
    for (std::size_t k = 0; k < 32; ++k) {
        unsigned char* h = reinterpret_cast<unsigned char*>(in.data()) + k * 496;
        const std::int16_t trid = 130, delrt = 7;
        const float d1 = 2.0f, f1 = 10.0f;
        std::memcpy(h + TRID, &trid, 2);
        std::memcpy(h + DELRT, &delrt, 2);
        std::memcpy(h + D1, &d1, 4);
        std::memcpy(h + F1, &f1, 4);
    }
    const std::vector<float> x = samplesOf(in, 64, 5);
    MemoryRun r = runInMemory(sumod::kSuresamp, {"nt=128", "dt=1"}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 32u * (240 + 4 * 128));
    const std::string h = traceAt(r.out, 128, 5);
    EXPECT_EQ(u16(h, NS), 128);
    EXPECT_EQ(f32(h, D1), 1.0f);
    EXPECT_EQ(f32(h, F1), 10.0f);
    EXPECT_EQ(u16(h, DT), 4000);
    EXPECT_EQ(i16(h, DELRT), 7);
    std::vector<float> y = samplesOf(r.out, 128, 5);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(y[2 * i], x[i]) << i;
    // tmin= in the unit of f1: f1 = tmin, the first output is input sample 1.
    r = runInMemory(sumod::kSuresamp, {"nt=10", "dt=2", "tmin=12"}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(f32(r.out, F1), 12.0f);
    EXPECT_EQ(f32(r.out, D1), 2.0f);
    EXPECT_EQ(i16(r.out, DELRT), 7);
    y = samplesOf(r.out, 10, 5);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(y[i], x[i + 1]) << i;
    // A d1 of 0 gives no positions.
    std::string noD1 = in;
    std::memset(noD1.data() + D1, 0, 4);
    r = runInMemory(sumod::kSuresamp, {"dt=1"}, noD1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "suresamp: the first trace (trid 130) has d1 = 0, f1 = 10: its samples "
                     "have no positions\n");
}

TEST(SuModulesSuresamp, HalfTheIntervalKeepsTheSamplesAndFillsBetween) {
    const std::vector<Trace> rec = cosines(256, 4000);
    // The first sample at the trace's own first time (delrt 20 ms).
    const MemoryRun r = runInMemory(sumod::kSuresamp, {"nt=512", "dt=.002"}, bytesOf(rec));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 2 * (240 + 4 * 512u));
    for (int t = 0; t < 2; ++t) {
        const std::string h = traceAt(r.out, 512, t);
        EXPECT_EQ(u16(h, NS), 512);
        EXPECT_EQ(u16(h, DT), 2000);
        EXPECT_EQ(i16(h, DELRT), 20);  // no tmin=: delrt stays
        const std::vector<float> y = samplesOf(r.out, 512, t);
        for (int i = 0; i < 256; ++i) ASSERT_EQ(y[2 * i], rec[t].s[i]) << "trace " << t << " " << i;
        // Between two samples: the cosine itself, away from the ends (the table fits
        // up to 0.617 of Nyquist; halfway between samples its gain at low frequencies
        // is 0.998).
        for (int i = 8; i < 248; ++i) {
            const double exact = std::cos(2 * 3.14159265358979 * 0.03 * (i + 0.5) + t) * 100;
            ASSERT_NEAR(y[2 * i + 1], exact, 0.25) << "trace " << t << " " << i;
        }
        EXPECT_TRUE(std::isfinite(y[511]));  // past the last input sample: zeros come in
    }
}

TEST(SuModulesSuresamp, DefaultsStartTimeAndErrors) {
    const std::vector<Trace> rec = cosines(64, 4000);
    const std::string in = bytesOf(rec);
    // Nothing given: the same traces.
    MemoryRun r = runInMemory(sumod::kSuresamp, {}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == in);
    // Twice the interval: every other sample.
    r = runInMemory(sumod::kSuresamp, {"dt=0.008", "nt=32"}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 32; ++i) EXPECT_EQ(samplesOf(r.out, 32, 1)[i], rec[1].s[2 * i]);
    EXPECT_EQ(u16(r.out, DT), 8000);
    // tmin= one sample later, and before the trace: shifted samples, zeros outside,
    // delrt from tmin.
    r = runInMemory(sumod::kSuresamp, {"tmin=0.024"}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<float> y = samplesOf(r.out, 64, 0);
    for (int i = 0; i < 63; ++i) EXPECT_EQ(y[i], rec[0].s[i + 1]);
    EXPECT_EQ(i16(r.out, DELRT), 24);
    r = runInMemory(sumod::kSuresamp, {"tmin=-1", "nt=3"}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(samplesOf(r.out, 3, 0), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(i16(r.out, DELRT), -1000);

    struct Bad { std::vector<std::string> args; std::string message; };
    const Bad bad[] = {
        {{"nt=0"}, "suresamp: nt=0 must be 1 to 65535\n"},
        {{"dt=0"}, "suresamp: dt=0 must be positive\n"},
        {{"dt=0.07"}, "suresamp: dt=0.07 must be positive and at most 0.065535 s (65535 us)\n"},
        {{"dt=5E-04", "nt=70000"}, "suresamp: nt=70000 must be 1 to 65535\n"},
    };
    for (const Bad& b : bad) {
        r = runInMemory(sumod::kSuresamp, b.args, in);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, b.message);
    }
    std::vector<Trace> noDt = rec;
    for (Trace& t : noDt) putU16(t, DT, 0);
    r = runInMemory(sumod::kSuresamp, {"dt=.001"}, bytesOf(noDt));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "suresamp: the first trace has dt = 0: its samples have no times\n");
}

TEST(SuModulesSuxcor, CorrelationsByTheirFormula) {
    // A 3-sample filter and 4-sample traces, summed by hand from the rule
    // out[k] = sum_j f[j] x[j + k - nf + 1].
    Trace filter = makeTrace(0, 3);
    filter.s = {1, 2, -1};
    std::vector<Trace> rec = {makeTrace(0, 4), makeTrace(1, 4)};
    rec[0].s = {1, 0, 2, 3};
    rec[1].s = {-1, 4, 0, 0.5f};
    putI16(rec[1], DELRT, 44);
    const std::map<std::string, std::string> files = {{"f.su", bytesOf({filter, makeTrace(9, 3)})}};

    struct Case { std::vector<std::string> args; std::vector<float> first, second; int delrt; };
    const Case cases[] = {
        // k = 0 takes f2 x0 alone; k = 5 takes f0 x3 alone.
        {{"sufile=f.su"},
         {-1, 2 - 0, 1 + 0 - 2, 0 + 4 - 3, 2 + 6, 3},
         {1, -2 - 4, -1 + 8 + 0, 4 + 0 - 0.5f, 0 + 1, 0.5f}, 44},
        // first=0: out[k] = sum_j x[j] f[j + k - nt + 1].
        {{"sufile=f.su", "first=0"},
         {3, 2 + 6, 0 + 4 - 3, 1 + 0 - 2, 2 + 0, -1},
         {0.5f, 0 + 1, 4 + 0 - 0.5f, -1 + 8 + 0, -2 - 4, 1}, 44},
        // vibroseis=3: lags 0, 1, 2 (outputs 2, 3, 4 of the first case), delrt 0.
        {{"sufile=f.su", "vibroseis=3"}, {1 + 0 - 2, 0 + 4 - 3, 2 + 6}, {-1 + 8 + 0, 4 + 0 - 0.5f, 0 + 1}, 0},
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSuxcor, c.args, bytesOf(rec), files);
        ASSERT_EQ(r.status, 0) << r.err;
        const int n = static_cast<int>(c.first.size());
        ASSERT_EQ(r.out.size(), 2 * (240 + 4 * std::size_t(n)));
        EXPECT_EQ(samplesOf(r.out, n, 0), c.first) << c.args.back();
        EXPECT_EQ(samplesOf(r.out, n, 1), c.second) << c.args.back();
        EXPECT_EQ(u16(r.out, NS), n);
        EXPECT_EQ(i16(r.out, 240 + 4 * n + DELRT), c.delrt);
        EXPECT_EQ(i32(r.out, 240 + 4 * n + TRACL), 2);
    }
}

TEST(SuModulesSuxcor, SpikeDelaysAndSweepPeaksAtItsDelay) {
    // A spike filter of nf samples delays the trace by nf - 1.
    Trace spike = makeTrace(0, 5);
    spike.s = {1, 0, 0, 0, 0};
    const std::vector<Trace> rec = {makeTrace(3, 50)};
    MemoryRun r = runInMemory(sumod::kSuxcor, {"sufile=s.su"}, bytesOf(rec), {{"s.su", bytesOf({spike})}});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<float> y = samplesOf(r.out, 54, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(y[k], 0.0f);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(y[i + 4], rec[0].s[i]);

    // A sweep recorded 37 samples late correlates to its peak at lag 37.
    Trace sweep = makeTrace(0, 200);
    for (int j = 0; j < 200; ++j) sweep.s[j] = static_cast<float>(std::sin(0.002 * j * j + 0.3 * j));
    Trace data = makeTrace(0, 400);
    for (int j = 0; j < 400; ++j) data.s[j] = j >= 37 && j < 237 ? sweep.s[j - 37] : 0.0f;
    r = runInMemory(sumod::kSuxcor, {"sufile=s.su", "vibroseis=100"}, bytesOf({data}),
                    {{"s.su", bytesOf({sweep})}});
    ASSERT_EQ(r.status, 0) << r.err;
    y = samplesOf(r.out, 100, 0);
    EXPECT_EQ(std::max_element(y.begin(), y.end()) - y.begin(), 37);

    struct Bad { std::vector<std::string> args; std::string message; };
    const Bad bad[] = {
        {{}, "suxcor: sufile= is missing: name the SU file of the filter trace\n"},
        {{"sufile=s.su", "panel=1"}, "suxcor: panel=1 is not supported: the filter is the first trace of sufile=\n"},
        {{"sufile=none.su"}, "suxcor: cannot open sufile=none.su: No such file or directory\n"},
        {{"sufile=empty.su"}, "suxcor: sufile=empty.su is empty\n"},
        {{"sufile=cut.su"}, "suxcor: sufile=cut.su: trace 1 is cut short: 300 of 1040 bytes (truncated input)\n"},
    };
    for (const Bad& b : bad) {
        r = runInMemory(sumod::kSuxcor, b.args, bytesOf({data}),
                        {{"s.su", bytesOf({sweep})}, {"empty.su", ""}, {"cut.su", bytesOf({sweep}).substr(0, 300)}});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, b.message);
    }
}

TEST(SuModulesSuxcor, LongTracesAgreeWithTheSumInDoublePrecision) {
    // Sizes where the transform is the cheaper way (a 500-sample sweep on 4000-sample
    // traces, as the vibroseis window runs it) and around it: every output within
    // 1e-5 of the peak of the sum taken directly.
    std::mt19937 gen(11);
    std::normal_distribution<float> noise;
    struct Case { int nf, nt; std::vector<std::string> more; };
    const Case cases[] = {
        {500, 4000, {}}, {500, 4000, {"first=0"}}, {500, 4000, {"vibroseis=3000"}},
        {777, 1201, {}}, {1201, 777, {"first=0"}}, {300, 2000, {"vibroseis=2600"}},
    };
    for (const Case& c : cases) {
        Trace sweep = makeTrace(0, c.nf);
        for (int j = 0; j < c.nf; ++j)
            sweep.s[j] = static_cast<float>(std::sin(0.00004 * j * j + 0.05 * j));
        std::vector<Trace> rec;
        for (int k = 0; k < 3; ++k) {
            Trace t = makeTrace(k, c.nt);
            for (float& v : t.s) v = noise(gen);
            for (int j = 0; j < c.nf && j + 100 * k < c.nt; ++j) t.s[j + 100 * k] += 5 * sweep.s[j];
            rec.push_back(t);
        }
        std::vector<std::string> args = {"sufile=s.su"};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const MemoryRun r = runInMemory(sumod::kSuxcor, args, bytesOf(rec), {{"s.su", bytesOf({sweep})}});
        ASSERT_EQ(r.status, 0) << r.err;
        const bool first = c.more.empty() || c.more[0] != "first=0";
        const int full = c.nf + c.nt - 1;
        const int nOut = c.more.empty() || first == false ? full : std::stoi(c.more[0].substr(10));
        const int lag0 = nOut == full ? 0 : (first ? c.nf : c.nt) - 1;
        ASSERT_EQ(r.out.size(), 3 * (240 + 4 * std::size_t(nOut))) << c.nf << " " << c.nt;
        for (int k = 0; k < 3; ++k) {
            const std::vector<double> want = first ? correlation(sweep.s, rec[k].s)
                                                   : correlation(rec[k].s, sweep.s);
            double peak = 0;
            for (double v : want) peak = std::max(peak, std::fabs(v));
            const std::vector<float> got = samplesOf(r.out, nOut, k);
            for (int o = 0; o < nOut; ++o) {
                const double w = o + lag0 < full ? want[o + lag0] : 0.0;
                ASSERT_NEAR(got[o], w, 1e-5 * peak) << c.nf << " " << c.nt << " trace " << k << " " << o;
            }
        }
    }
}

TEST(SuModulesSuxcor, TheFilterFileIsCheckedAsAnySuInput) {
    Trace sweep = makeTrace(0, 20);
    const std::string one = bytesOf({sweep, makeTrace(1, 20)});
    const std::string data = bytesOf({makeTrace(0, 30)});
    const std::string bigEndianSu = testData("JohnWStockwellJr__SeisUnix/src/demos/Shaping/data.su");
    const std::string segy = testData("JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segy_read_write/junk.sgy");
    std::vector<Trace> unequal = {sweep, makeTrace(1, 20)};
    putU16(unequal[1], NS, 21);
    struct Case { std::string file; std::string message; };
    const Case cases[] = {
        {bigEndianSu, "suxcor: sufile=f.su: the input looks big-endian: convert it first (read "
                      "byte-swapped, its traces have ns = 201)\n"},
        {one.substr(0, one.size() - 4), "suxcor: sufile=f.su: trace 2 is cut short: 316 of 320 bytes "
                                        "(truncated input)\n"},
        {bytesOf(unequal), "suxcor: sufile=f.su: trace 2 has ns = 21, the first trace has ns = 20\n"},
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSuxcor, {"sufile=f.su"}, data, {{"f.su", c.file}});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_TRUE(r.out.empty());
    }
    // A SEG-Y file is no filter trace, whatever its first 240 bytes read as.
    const MemoryRun r = runInMemory(sumod::kSuxcor, {"sufile=f.su"}, data, {{"f.su", segy}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("suxcor: sufile=f.su: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());
}
