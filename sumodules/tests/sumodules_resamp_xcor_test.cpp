// suresamp and suxcor: sample values stated from their rules.
#include "sumodules/modules/Modules.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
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

}  // namespace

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
        // Between two samples: the cosine itself, away from the ends.
        for (int i = 8; i < 248; ++i) {
            const double exact = std::cos(2 * 3.14159265358979 * 0.03 * (i + 0.5) + t) * 100;
            ASSERT_NEAR(y[2 * i + 1], exact, 0.05) << "trace " << t << " " << i;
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
        {{"dt=0"}, "suresamp: dt=0 must be positive and at most 0.065535 s (65535 us)\n"},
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
        {{"sufile=empty.su"}, "suxcor: sufile=empty.su: no input: standard input is empty\n"},
    };
    for (const Bad& b : bad) {
        r = runInMemory(sumod::kSuxcor, b.args, bytesOf({data}), {{"s.su", bytesOf({sweep})}, {"empty.su", ""}});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, b.message);
    }
}
