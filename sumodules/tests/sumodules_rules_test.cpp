// The first four modules behave as the Seismic Unix modules do where a user could
// tell the difference: each case is a small record with the words that matter, and
// each expected value follows from the rule, not from a run of ours.
#include "sumodules/modules/Modules.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace sutest;

namespace {

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += a + " ";
    return s;
}

// Eight traces of 16 samples at 4 ms, tracl 1..8, ntr 7.
std::vector<Trace> record8() {
    std::vector<Trace> r;
    for (int i = 0; i < 8; ++i) {
        Trace t = makeTrace(i, 16, 4000);
        putI32(t, NTR, 7);
        r.push_back(t);
    }
    return r;
}

}  // namespace

TEST(SuModulesRules, SuwindSelection) {
    std::vector<Trace> rec = record8();
    const std::int32_t cdp[8] = {-3, 3, -2, 2, 5, -5, 0, 1};
    const float d1[8] = {-1.5f, -0.9f, 0.0f, 0.5f, 1.9f, 2.0f, 2.5f, -1.0f};
    const std::int16_t duse[8] = {-32768, -1, 5, 32767, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i) {
        putI32(rec[i], CDP, cdp[i]);
        putF32(rec[i], D1, d1[i]);
        putI16(rec[i], DUSE, duse[i]);
    }
    const std::string in = bytesOf(rec);

    struct Case { std::vector<std::string> args; std::vector<std::int32_t> tracl; };
    const Case cases[] = {
        // The window uses |cdp|; reject and accept compare cdp as stored.
        {{"key=cdp", "abs=1", "min=2", "max=3", "reject=-3"}, {2, 3, 4}},
        {{"key=cdp", "abs=1", "max=1", "accept=-5,5"}, {5, 6, 7, 8}},
        {{"key=cdp", "abs=1", "min=5", "max=5", "reject=5"}, {6}},
        // Integers as Seismic Unix reads them; a float key is cut toward zero.
        {{"min=1.5", "max=3.9"}, {1, 2, 3}},
        {{"key=d1", "min=0", "max=1"}, {2, 3, 4, 5}},
        {{"key=d1", "min=-1", "max=-1"}, {1, 8}},
        // |−32768| in 16 bits is −32768.
        {{"key=duse", "abs=1", "min=-32768", "max=-1"}, {1}},
        {{"key=duse", "min=-32768", "max=-32768"}, {1}},
        // count=0 is no limit; any abs other than 0 is on; min above max passes none.
        {{"count=0"}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{"count=2", "min=4"}, {4, 5}},
        {{"key=cdp", "abs=2", "min=5"}, {5, 6}},
        {{"min=5", "max=1"}, {}},
        {{"skip=7"}, {8}},
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSuwind, c.args, in);
        ASSERT_EQ(r.status, 0) << joined(c.args) << r.err;
        EXPECT_EQ(wordOfEach(r.out, 16, TRACL), c.tracl) << joined(c.args);
        for (std::int32_t ntr : wordOfEach(r.out, 16, NTR)) EXPECT_EQ(ntr, 0) << joined(c.args);
    }

    const MemoryRun skipped = runInMemory(sumod::kSuwind, {"skip=8"}, in);
    EXPECT_EQ(skipped.status, 1);
    EXPECT_EQ(skipped.err, "suwind: skip=8 leaves no trace: the input holds 8\n");
    EXPECT_TRUE(skipped.out.empty());
}

TEST(SuModulesRules, SuwindTimeGate) {
    // Gated traces: first sample, ns, delrt, f1 and ntr, from the rules.
    struct Case {
        std::vector<std::string> args;
        std::vector<Trace> rec;
        int firstTrace;  // index into rec of the first passed trace
        std::vector<int> first;  // first output sample per passed trace (input index)
        int ns;
        std::vector<int> delrt;
        std::vector<float> f1;
    };
    std::vector<Case> cases;

    {  // Half a sample off the grid: 0.01/0.004 and 0.05/0.004 in single precision give
       // samples 2 and 13, so ns 12 and delrt 2 * 4 ms.
        std::vector<Trace> rec = record8();
        rec.resize(2);
        cases.push_back({{"tmin=0.01", "tmax=0.05"}, rec, 0, {2, 2}, 12, {8, 8}, {}});
        // dt= finds the samples; the new delrt still uses the header's 4 ms.
        cases.push_back({{"dt=0.002", "tmin=0.01", "nt=3"}, rec, 0, {5, 5}, 3, {20, 20}, {}});
    }
    {  // With skip, the first time is that of the first trace after the skip.
        std::vector<Trace> rec = record8();
        for (int i = 2; i < 8; ++i) putI16(rec[i], DELRT, 40);
        rec.resize(4);
        cases.push_back({{"skip=2", "tmin=0.06", "tmax=0.08"}, rec, 2, {5, 5}, 6, {60, 60}, {}});
    }
    {  // A non-seismic id: dt and the first time come from d1 and f1, the gate moves f1
       // by each trace's own d1, and delrt stays. Decided by the first trace.
        std::vector<Trace> rec = record8();
        rec.resize(3);
        const float d1[3] = {0.004f, 0.008f, 0.002f};
        for (int i = 0; i < 3; ++i) {
            putI16(rec[i], TRID, i == 1 ? 1 : 130);
            putF32(rec[i], D1, d1[i]);
            putF32(rec[i], F1, 0.1f);
            putI16(rec[i], DELRT, 33);
            putU16(rec[i], DT, 1000);
        }
        cases.push_back({{"tmin=0.108", "tmax=0.116"}, rec, 0, {2, 2, 2}, 3, {33, 33, 33},
                         {0.1f + 2.0f * 0.004f, 0.1f + 2.0f * 0.008f, 0.1f + 2.0f * 0.002f}});
        // The other way round: the first trace is seismic, so a later trid 130 trace
        // moves its delrt by its own dt.
        std::vector<Trace> mixed = rec;
        putI16(mixed[0], TRID, 0);
        putU16(mixed[2], DT, 2000);
        for (Trace& t : mixed) putI16(t, DELRT, 0);
        cases.push_back({{"tmin=0.003", "nt=2"}, mixed, 0, {3, 3, 3}, 2, {3, 3, 6}, {}});
    }

    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSuwind, c.args, bytesOf(c.rec));
        ASSERT_EQ(r.status, 0) << joined(c.args) << r.err;
        const std::size_t len = 240 + 4 * static_cast<std::size_t>(c.ns);
        ASSERT_EQ(r.out.size(), c.first.size() * len) << joined(c.args);
        for (std::size_t k = 0; k < c.first.size(); ++k) {
            const std::size_t at = k * len;
            const Trace& src = c.rec[c.firstTrace + k];
            EXPECT_EQ(u16(r.out, at + NS), c.ns) << joined(c.args);
            EXPECT_EQ(i16(r.out, at + DELRT), c.delrt[k]) << joined(c.args) << " trace " << k;
            EXPECT_EQ(i32(r.out, at + NTR), 0);
            EXPECT_EQ(f32(r.out, at + 240), src.s[c.first[k]]) << joined(c.args);
            if (!c.f1.empty()) EXPECT_EQ(f32(r.out, at + F1), c.f1[k]) << joined(c.args);
            else EXPECT_EQ(f32(r.out, at + F1), f32(bytesOf({src}), F1));
        }
    }
}

TEST(SuModulesRules, SushwIndexArithmetic) {
    std::vector<Trace> rec = record8();
    const std::string in = bytesOf(rec);

    struct Case { std::vector<std::string> args; std::vector<std::int32_t> cdp; };
    const Case cases[] = {
        // n = i - 5, div cut toward zero, mod never negative: val = mod + 100 div.
        {{"key=cdp", "b=1", "c=100", "j=3", "d=-5"}, {-99, -98, -100, 1, 2, 0, 1, 2}},
        {{"key=cdp", "a=7", "b=2", "c=10", "j=4", "d=1"}, {9, 11, 13, 17, 19, 21, 23, 27}},
        // j=0: one group; d shifts the number.
        {{"key=cdp", "b=3", "d=-2"}, {-6, -3, 0, 3, 6, 9, 12, 15}},
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSushw, c.args, in);
        ASSERT_EQ(r.status, 0) << joined(c.args) << r.err;
        EXPECT_EQ(wordOfEach(r.out, 16, CDP), c.cdp) << joined(c.args);
    }
    // The largest shifts stay exact: trace numbers 2^53 - 2 = 5 * 1801439850948198,
    // 2^53 - 1 and 2^53 have remainders 0, 1, 2; one more is refused.
    MemoryRun r = runInMemory(sumod::kSushw, {"key=cdp", "b=1", "j=5", "d=9007199254740990"},
                              bytesOf({rec[0], rec[1], rec[2]}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(wordOfEach(r.out, 16, CDP), (std::vector<std::int32_t>{0, 1, 2}));
    r = runInMemory(sumod::kSushw, {"key=cdp", "b=1", "j=5", "d=9007199254740990"}, in);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("trace 4: the shifted trace number 9007199254740993 is beyond 2^53"),
              std::string::npos) << r.err;

    // Bare, the traces pass unchanged; values without key= are an error; a shift
    // whose arithmetic would overflow is refused before anything is written.
    r = runInMemory(sumod::kSushw, {}, in);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == in);
    struct Bad { std::vector<std::string> args; std::string message; };
    const Bad bad[] = {
        {{"a=5"}, "sushw: a=, b=, c=, d= or j= given without key=: name the header words\n"},
        {{"key=cdp", "b=1", "j=5", "d=9223372036854775807"},
         "sushw: d=9223372036854775807 is too large: the shifted trace numbers would not stay "
         "exact (|d| at most 2^53 = 9007199254740992)\n"},
        {{"key=cdp", "j=9007199254740993"},
         "sushw: j=9007199254740993 is too large (at most 2^53 = 9007199254740992)\n"},
    };
    for (const Bad& b : bad) {
        r = runInMemory(sumod::kSushw, b.args, in);
        EXPECT_EQ(r.status, 1) << joined(b.args);
        EXPECT_EQ(r.err, b.message);
        EXPECT_TRUE(r.out.empty()) << joined(b.args);
    }
}

TEST(SuModulesRules, SusortDefaultKeyAndNegativeValues) {
    std::vector<Trace> rec;
    const std::int32_t cdp[7] = {3, -2, 0, -2, 7, -32768, 1};
    const std::int16_t duse[7] = {3, -32768, 0, 5, -1, 2, 2};
    for (int i = 0; i < 7; ++i) {
        Trace t = makeTrace(i, 4);
        putI32(t, CDP, cdp[i]);
        putI32(t, FLDR, i + 1);  // the input position, to follow each trace
        putI16(t, DUSE, duse[i]);
        rec.push_back(t);
    }
    const std::string in = bytesOf(rec);
    struct Case { std::vector<std::string> args; std::vector<std::int32_t> fldr; };
    const Case cases[] = {
        {{}, {6, 2, 4, 3, 7, 1, 5}},             // cdp ascending, ties in input order
        {{"-duse"}, {4, 1, 6, 7, 3, 5, 2}},      // -32768 last when descending
        {{"duse", "-cdp"}, {2, 5, 3, 7, 6, 1, 4}},
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSusort, c.args, in);
        ASSERT_EQ(r.status, 0) << joined(c.args) << r.err;
        EXPECT_EQ(wordOfEach(r.out, 4, FLDR), c.fldr) << joined(c.args);
        EXPECT_EQ(wordOfEach(r.out, 4, TRACL), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(SuModulesRules, SuwindFloatKeyListsCompareTheStoredValue) {
    // A d1 ramp 1.5, 1.75, 2.0 ... 4.25, and its negative in f1: reject= and accept=
    // take the float as stored, in single precision, before abs=; the window cuts it.
    std::vector<Trace> rec;
    for (int i = 0; i < 12; ++i) {
        Trace t = makeTrace(i, 4);
        putF32(t, D1, 1.5f + 0.25f * static_cast<float>(i));
        putF32(t, F1, -(1.5f + 0.25f * static_cast<float>(i)));
        rec.push_back(t);
    }
    const std::string in = bytesOf(rec);
    struct Case { std::vector<std::string> args; std::vector<std::int32_t> tracl; };
    const Case cases[] = {
        {{"key=d1", "reject=2,3"}, {1, 2, 4, 5, 6, 8, 9, 10, 11, 12}},
        {{"key=d1", "reject=2.0000001,2.25"}, {1, 2, 5, 6, 7, 8, 9, 10, 11, 12}},
        {{"key=d1", "min=2", "max=2", "reject=2.5"}, {3, 4, 6}},
        {{"key=d1", "min=4", "accept=1.75,2.5"}, {2, 5, 11, 12}},
        {{"key=f1", "abs=1", "min=2", "max=2", "reject=2"}, {3, 4, 5, 6}},
        {{"key=f1", "abs=1", "min=2", "max=2", "reject=-2"}, {4, 5, 6}},
        {{"key=d1", "reject=1.8"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSuwind, c.args, in);
        ASSERT_EQ(r.status, 0) << joined(c.args) << r.err;
        EXPECT_EQ(wordOfEach(r.out, 4, TRACL), c.tracl) << joined(c.args);
    }
}

