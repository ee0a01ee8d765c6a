// The modules run as real processes on small generated SU files.
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so that each module starts with the test's own environment.
extern char** environ;

using namespace sutest;

namespace {

// Each name must be an executable at kBin and a symbolic link under kBin/bin; the usage test also
// starts every one of them.
const char* const kModules[] = {"sushw",    "suwind",   "susort",    "segyclean",
                                "segyread", "quickflip", "segyhdrs", "segywrite",
                                "segdread", "suresamp", "suxcor"};


// A field record of 12 traces: shuffled trace types and depths (depth x 100 as a
// float in sdepth), records of 4 channels, a pick in the first-break word.
std::vector<Trace> mixedRecord(int ns = 50) {
    // Trace types per trace. The duse values 2 sit at traces 0, 3, 7 and 10, which the suwind test
    // selects, and the sort test's order table is derived from this array and the depths below.
    const int duse[12] = {2, 1, 3, 2, 0, 1, 5, 2, 4, 1, 2, 3};
    const float depth[12] = {20, 30, 10, 10, 5, 10, 40, 20, 15, 20, 10, 25};
    std::vector<Trace> r;
    // i / 4 gives three records, 1000 to 1002, and i % 4 + 1 gives channels 1 to 4; for example,
    // trace 5 gets fldr 1001, tracf 2 and cdp 6.
    for (int i = 0; i < 12; ++i) {
        Trace t = makeTrace(i, ns);
        putI32(t, FLDR, 1000 + i / 4);
        putI32(t, TRACF, i % 4 + 1);
        putI32(t, CDP, i + 1);
        putI16(t, DUSE, static_cast<std::int16_t>(duse[i]));
        // For example, depth 20 is stored as 2000.0f, so sorting on sdepth keeps the order of the
        // depths.
        putF32(t, SDEPTH, depth[i] * 100);
        // 123 + i gives each trace its own pick, so segyclean's test can check that the first
        // trace still holds 123.
        putI16(t, FIRST_BREAK, static_cast<std::int16_t>(123 + i));
        r.push_back(t);
    }
    return r;
}


}  // namespace

// ---- reachability ----------------------------------------------------------------

TEST(SuModules, ReachableFromTheProgramFolderAndItsBinSubfolder) {
    // The bin link must resolve to the canonical path of the top file, not merely to some
    // executable of that name.
    for (const char* m : kModules) {
        const QFileInfo top(kBin + "/" + m);
        EXPECT_TRUE(top.isExecutable()) << m;
        const QFileInfo sub(kBin + "/bin/" + m);
        EXPECT_TRUE(sub.isExecutable()) << m;
        EXPECT_TRUE(sub.isSymLink()) << m;
        EXPECT_EQ(QFile::symLinkTarget(sub.filePath()), top.canonicalFilePath()) << m;
    }
}

// Only standard input is a terminal, and the module gets no arguments; standard error goes to a
// pipe so the usage text can be read back.
TEST(SuModules, UsageTextWhenStartedBareOnATerminal) {
    for (const char* m : kModules) {
        int master = -1, slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        int errPipe[2];
        ASSERT_EQ(pipe(errPipe), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, slave, 0);
        posix_spawn_file_actions_adddup2(&fa, errPipe[1], 2);
        // The child must not keep the master side; only the test holds it.
        posix_spawn_file_actions_addclose(&fa, master);
        const std::string path = kBin.toStdString() + "/" + m;
        char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), &fa, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        // The parent drops its copies of the slave and of the pipe's write end. Otherwise the read
        // loop below would never see end of file after the module exits.
        close(slave);
        close(errPipe[1]);
        std::string err;
        char buf[4096];
        for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;) err.append(buf, n);
        close(errPipe[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // The master is closed only after the wait, so the terminal stays open for as long as the
        // module runs.
        close(master);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << m;
        // rfind(..., 0) == 0 means the error text begins with "<module> - ".
        EXPECT_EQ(err.rfind(std::string(m) + " - ", 0), 0u) << m << ": " << err;
    }
}

// ---- sushw -----------------------------------------------------------------------

TEST(SuModulesSushw, SetsOnlyTheNamedWords) {
    Folder dir;
    std::vector<Trace> rec = mixedRecord();
    // A nonzero delrt on every trace makes the zeroing visible.
    for (Trace& t : rec) putI16(t, DELRT, 12);
    const std::string in = bytesOf(rec);
    dir.write("in.su", in);

    // With a, b and c all 0, every trace gets delrt 0.
    Result r = runModule(dir, "sushw", {"key=delrt", "a=0", "b=0", "c=0"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), in.size());
    std::string expected = in;
    for (std::size_t i = 0; i < rec.size(); ++i) {
        // Each trace is 240 + 4 × 50 = 440 bytes; for example, trace 2's delrt lies at 880 +
        // DELRT.
        const std::size_t at = i * (240 + 4 * 50) + DELRT;
        EXPECT_EQ(i16(r.out, at), 0);
        // Both bytes of the 16-bit word are cleared in the expected copy, so a change to any other
        // byte fails the comparison below.
        expected[at] = expected[at + 1] = 0;
    }
    EXPECT_TRUE(r.out == expected) << "bytes other than delrt changed";

    // a=1 b=1 numbers the traces 1 to 12 through the whole stream, replacing the channel pattern 1
    // to 4 of the record.
    r = runModule(dir, "sushw", {"key=tracf", "a=1", "b=1"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(i32(r.out, i * 440 + TRACF), i + 1);
}

TEST(SuModulesSushw, GroupsListsAndShifts) {
    Folder dir;
    std::vector<Trace> rec;
    // These are 70 traces of 4 samples each, so one trace is 256 bytes.
    for (int i = 0; i < 70; ++i) rec.push_back(makeTrace(i, 4));
    dir.write("in.su", bytesOf(rec));
    const std::size_t len = 240 + 16;

    // c is added once per group of j traces; for example, trace 33 gets 6300 and trace 65 gets
    // 6200.
    Result r = runModule(dir, "sushw", {"key=sx", "a=6400", "c=-100", "j=32"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 70; ++i)  // traces 1-32, 33-64, 65-70
        EXPECT_EQ(i32(r.out, i * len + SX), 6400 - 100 * (i / 32)) << "trace " << i + 1;

    // One value per key; d shifts the trace number; j=0 is one unlimited group.
    r = runModule(dir, "sushw",
                  {"key=fldr,tracf,d1", "a=1000,1,0.5", "b=0,1,0.25", "c=1,0,0", "d=0,2,0",
                   "j=24,24,0"},
                  "in.su");
    // With d=2 the count starts two traces on. For example, index 21 gives 1 + 23 % 24 = 24, and
    // index 22 wraps back to 1.
    ASSERT_EQ(r.status, 0) << r.err;
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(i32(r.out, i * len + FLDR), 1000 + i / 24);
        EXPECT_EQ(i32(r.out, i * len + TRACF), 1 + (i + 2) % 24);
        // The key d1 has j=0, so b keeps adding across all 70 traces: index 4 gives 0.5 + 0.25 × 4
        // = 1.5.
        EXPECT_EQ(f32(r.out, i * len + D1), 0.5f + 0.25f * static_cast<float>(i));
    }
}

// ---- suwind ----------------------------------------------------------------------

TEST(SuModulesSuwind, KeyWindowPassesWholeTracesWithNtrZero) {
    Folder dir;
    std::vector<Trace> rec = mixedRecord();
    // ntr is set on input so that the test can see suwind clear it in every trace it passes.
    for (Trace& t : rec) putI32(t, NTR, 12);
    const std::string in = bytesOf(rec);
    dir.write("in.su", in);

    Result r = runModule(dir, "suwind", {"key=duse", "min=2", "max=2"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (int i : {0, 3, 7, 10}) {
        std::string t = traceAt(in, 50, i);
        // The selected traces are otherwise passed byte for byte; only ntr is cleared.
        std::memset(t.data() + NTR, 0, 4);
        expected += t;
    }
    EXPECT_TRUE(r.out == expected);

    // Selection rules on tracl 1..12, as a table.
    struct Case { QStringList args; std::vector<int> tracl; };
    // Each case lists the tracl values expected out. With min= left empty, only max=2 on tracf
    // applies, giving channels 1 and 2 of each record. The last case expects an empty output with
    // status 0.
    const Case cases[] = {
        {{"min=3", "max=5"}, {3, 4, 5}},
        {{"key=tracf", "min=", "max=2"}, {1, 2, 5, 6, 9, 10}},
        {{"j=4", "s=2"}, {2, 6, 10}},
        {{"min=9", "reject=10,11"}, {9, 12}},
        {{"max=0", "accept=4,5,6"}, {4, 5, 6}},
        {{"min=2", "count=3"}, {2, 3, 4}},
        {{"skip=10"}, {11, 12}},
        {{"key=fldr", "max=1001", "ordered=1"}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{"key=duse", "min=9"}, {}},
    };
    for (const Case& c : cases) {
        r = runModule(dir, "suwind", c.args, "in.su");
        ASSERT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err;
        std::vector<int> got;
        // The word at offset 0 of each 440-byte output trace is collected, the one these cases
        // call tracl.
        for (std::size_t at = 0; at < r.out.size(); at += 440) got.push_back(i32(r.out, at));
        EXPECT_EQ(got, c.tracl) << c.args.join(' ').toStdString();
    }
}

TEST(SuModulesSuwind, TimeGateShiftsPadsAndUpdatesHeaders) {
    Folder dir;
    std::vector<Trace> rec;
    for (int i = 0; i < 3; ++i) {
        // These traces have 5000 samples with 250 as the third argument. With it, tmin=.012 maps
        // to sample 48 and tmax=1.5 to sample 6000, as the size below assumes.
        Trace t = makeTrace(i, 5000, 250);
        putI32(t, NTR, 3);
        putI16(t, FIRST_BREAK, 77);
        rec.push_back(t);
    }
    dir.write("in.su", bytesOf(rec));

    Result r = runModule(dir, "suwind", {"tmin=.012", "tmax=1.5"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::size_t len = 240 + 4 * 5953;  // itmin 48, itmax 6000
    ASSERT_EQ(r.out.size(), 3 * len);
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = i * len;
        // 6000 − 48 + 1 = 5953 samples; output samples 0 to 4951 are input samples 48 to 4999, and
        // the rest are zero padding.
        EXPECT_EQ(u16(r.out, at + NS), 5953);
        // The new delay is tmin in milliseconds: 0.012 s gives 12.
        EXPECT_EQ(i16(r.out, at + DELRT), 12);
        EXPECT_EQ(i32(r.out, at + NTR), 0);
        EXPECT_EQ(i16(r.out, at + FIRST_BREAK), 77);
        EXPECT_EQ(i32(r.out, at + TRACL), i + 1);
        EXPECT_EQ(f32(r.out, at + 240), static_cast<float>(i * 10000 + 48));
        EXPECT_EQ(f32(r.out, at + 240 + 4 * 4951), static_cast<float>(i * 10000 + 4999));
        EXPECT_EQ(f32(r.out, at + 240 + 4 * 4952), 0.0f);
        EXPECT_EQ(f32(r.out, at + 240 + 4 * 5952), 0.0f);
    }

    // itmin beats tmin, itmax beats tmax beats nt; a recording delay moves f1.
    for (Trace& t : rec) putI16(t, DELRT, 100);
    dir.write("late.su", bytesOf(rec));
    struct Case { QStringList args; int ns, delrt; float first; };
    // In the second case, itmin=10 puts the delay at 100 + 10 × 0.25 = 102.5 ms, which is expected
    // as 103. In the third, itmax wins over tmax and nt, giving 20 − 10 + 1 = 11 samples.
    const Case cases[] = {
        {{"tmin=.2", "tmax=.25"}, 201, 200, 400},
        {{"itmin=10", "tmin=.2", "nt=5"}, 5, 103, 10},
        {{"itmin=10", "itmax=20", "tmax=1", "nt=3"}, 11, 103, 10},
        {{"itmax=9"}, 10, 100, 0},
    };
    for (const Case& c : cases) {
        r = runModule(dir, "suwind", c.args, "late.su");
        ASSERT_EQ(r.status, 0) << c.args.join(' ').toStdString() << ": " << r.err;
        EXPECT_EQ(u16(r.out, NS), c.ns) << c.args.join(' ').toStdString();
        EXPECT_EQ(i16(r.out, DELRT), c.delrt) << c.args.join(' ').toStdString();
        EXPECT_EQ(f32(r.out, 240), c.first) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out.size(), 3 * (240 + 4 * static_cast<std::size_t>(c.ns)));
    }
}

// ---- susort ----------------------------------------------------------------------

TEST(SuModulesSusort, TypeThenDepthWithTiesInInputOrder) {
    Folder dir;
    const std::vector<Trace> rec = mixedRecord();
    const std::string in = bytesOf(rec);
    dir.write("in.su", in);

    Result r = runModule(dir, "susort", {"duse", "sdepth"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), in.size());
    // (duse, depth) per input trace: 0:(2,20) 1:(1,30) 2:(3,10) 3:(2,10) 4:(0,5) 5:(1,10)
    // 6:(5,40) 7:(2,20) 8:(4,15) 9:(1,20) 10:(2,10) 11:(3,25)
    const int order[12] = {4, 5, 9, 1, 3, 10, 0, 7, 2, 11, 8, 6};
    for (int k = 0; k < 12; ++k) {
        std::string got = traceAt(r.out, 50, k);
        std::string want = traceAt(in, 50, order[k]);
        // tracl and tracr are renumbered 1 to 12 in output order, while cdp still names the input
        // trace.
        EXPECT_EQ(i32(got, TRACL), k + 1);
        EXPECT_EQ(i32(got, TRACR), k + 1);
        EXPECT_EQ(i32(got, CDP), order[k] + 1);
        // The first 8 bytes, the renumbered words, are cleared on both sides so that the rest of
        // each trace must match byte for byte.
        std::memset(got.data(), 0, 8);
        std::memset(want.data(), 0, 8);
        EXPECT_TRUE(got == want) << "output trace " << k + 1;
    }

    // The same from a pipe.
    dir.write("in.su", in);
    // The same sort is run through the shell with standard input a pipe; its output must equal the
    // run from a file.
    ASSERT_EQ(runScript(dir, "cat in.su | susort duse sdepth > piped.su\n").status, 0);
    EXPECT_TRUE(dir.read("piped.su") == r.out);
}

TEST(SuModulesSusort, RecordAndChannelKeysBothDirections) {
    Folder dir;
    std::vector<Trace> rec = mixedRecord();
    // Negated, the records become −1000, −1001 and −1002. An ascending fldr sort therefore puts
    // the last record, cdp 9 to 12, first.
    for (int i = 0; i < 12; ++i) putI32(rec[i], FLDR, -(1000 + i / 4));  // as after a reversal
    dir.write("in.su", bytesOf(rec));

    Result r = runModule(dir, "susort", {"fldr", "tracf"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<int> got;
    for (int k = 0; k < 12; ++k) got.push_back(i32(r.out, k * 440 + CDP));
    EXPECT_EQ(got, (std::vector<int>{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));

    r = runModule(dir, "susort", {"-fldr"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    got.clear();
    for (int k = 0; k < 12; ++k) got.push_back(i32(r.out, k * 440 + CDP));
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Channel comes first, then fldr descending (−1000 before −1002), giving cdp 1, 5, 9 for
    // channel 1.
    r = runModule(dir, "susort", {"tracf", "-fldr"}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    got.clear();
    for (int k = 0; k < 12; ++k) got.push_back(i32(r.out, k * 440 + CDP));
    EXPECT_EQ(got, (std::vector<int>{1, 5, 9, 2, 6, 10, 3, 7, 11, 4, 8, 12}));
}

// ---- segyclean -------------------------------------------------------------------

TEST(SuModulesSegyclean, ZeroesTheSuWordsOnly) {
    Folder dir;
    const std::vector<Trace> rec = mixedRecord();
    const std::string in = bytesOf(rec);
    dir.write("in.su", in);
    Result r = runModule(dir, "segyclean", {}, "in.su");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected = in;
    // Per trace, 30 bytes from D1 are expected to be zero; every other byte must be left as it
    // was.
    for (int i = 0; i < 12; ++i) std::memset(expected.data() + i * 440 + D1, 0, 30);
    EXPECT_TRUE(r.out == expected);
    EXPECT_EQ(i16(r.out, FIRST_BREAK), 123);
    // These checks confirm that the input words are nonzero, so that the comparisons around them
    // prove something.
    EXPECT_NE(i16(in, MARK), 0);
    EXPECT_NE(i16(in, SHORTPAD), 0);
    EXPECT_EQ(i16(r.out, SHORTPAD), i16(in, SHORTPAD));
}

// ---- pipelines and bad input -----------------------------------------------------

TEST(SuModules, PipelineInAScriptEqualsTwoStepsThroughAFile) {
    Folder dir;
    std::vector<Trace> rec;
    for (int i = 0; i < 20; ++i) {
        // There are 2000 samples here, so tmax=1.5 (sample 6000) pads each trace to 5953 samples.
        Trace t = makeTrace(i, 2000, 250);
        putI16(t, DELRT, 12);
        rec.push_back(t);
    }
    dir.write("rec_delrt.su", bytesOf(rec));
    const std::string bin = kBin.toStdString();
    // The first line starts the modules by full path, once from the top folder and once from bin,
    // joined by a pipe. The second runs them by name through a file in between.
    Result r = runScript(dir,
                         "'" + bin + "/sushw' <rec_delrt.su key=delrt a=0 b=0 c=0 | '" + bin +
                             "/bin/suwind' >rec.su tmin=.012 tmax=1.5\n"
                             "sushw <rec_delrt.su >step1.su key=delrt a=0 b=0 c=0 && "
                             "suwind <step1.su >step2.su tmin=.012 tmax=1.5\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string piped = dir.read("rec.su");
    EXPECT_EQ(piped.size(), 20u * (240 + 4 * 5953));
    EXPECT_TRUE(piped == dir.read("step2.su"));
}

TEST(SuModules, LongStreamsFromAPipeMatchTheExpectedBytes) {
    // Some 8.5 MB of traces whose length does not divide the read buffers.
    Folder dir;
    // Each trace is 240 + 4 × 1001 = 4244 bytes, a length that does not divide the read buffers,
    // as the comment above says.
    const int ns = 1001, n = 2000;
    const std::size_t len = 240 + 4 * ns;
    std::vector<Trace> rec;
    for (int i = 0; i < n; ++i) {
        Trace t = makeTrace(i, ns);
        // Multiplying by 7919 modulo 101 spreads cdp over 0 to 100 with about 20 ties each; fldr
        // records each trace's input index so that its origin can be found after sorting.
        putI32(t, CDP, (i * 7919) % 101);
        putI32(t, FLDR, i);
        rec.push_back(t);
    }
    const std::string in = bytesOf(rec);
    dir.write("big.su", in);
    const Result r = runScript(dir,
                               "cat big.su | sushw key=tracf a=1 b=1 > hw.su\n"
                               "cat big.su | suwind itmin=3 itmax=1500 > wind.su\n"
                               "cat big.su | susort cdp > sort.su\n");
    ASSERT_EQ(r.status, 0) << r.err;

    std::string hw = in;
    for (int i = 0; i < n; ++i) {
        const std::int32_t v = i + 1;
        std::memcpy(hw.data() + i * len + TRACF, &v, 4);
    }
    EXPECT_TRUE(dir.read("hw.su") == hw);

    const std::string wind = dir.read("wind.su");
    // itmin=3 and itmax=1500 give 1498 samples. Input samples 3 to 1000 fill output 0 to 997, and
    // the rest are zeros.
    const std::size_t wlen = 240 + 4 * 1498;
    ASSERT_EQ(wind.size(), n * wlen);
    for (int i = 0; i < n; i += 111) {
        EXPECT_EQ(u16(wind, i * wlen + NS), 1498);
        EXPECT_EQ(f32(wind, i * wlen + 240), rec[i].s[3]);
        EXPECT_EQ(f32(wind, i * wlen + 240 + 4 * 997), rec[i].s[1000]);
        EXPECT_EQ(f32(wind, i * wlen + 240 + 4 * 998), 0.0f);
        // Output samples 1 to 996 must equal input samples 4 to 999, which start at 240 + 4 × 4 =
        // 256, hence 244 + 12.
        EXPECT_EQ(wind.compare(i * wlen + 240 + 4, 4 * 996, in, i * len + 244 + 12, 4 * 996), 0);
    }

    const std::string sorted = dir.read("sort.su");
    ASSERT_EQ(sorted.size(), in.size());
    int lastCdp = -1, lastOrigin = -1;
    for (int k = 0; k < n; ++k) {
        const int cdp = i32(sorted, k * len + CDP);
        const int origin = i32(sorted, k * len + FLDR);
        // Ties on cdp must keep input order, shown by fldr, the input index, rising.
        ASSERT_TRUE(cdp > lastCdp || (cdp == lastCdp && origin > lastOrigin)) << k;
        lastCdp = cdp;
        lastOrigin = origin;
        EXPECT_EQ(i32(sorted, k * len + TRACL), k + 1);
        // Skipping the 8 renumbered bytes, the rest of each trace must equal the input trace that
        // its fldr names.
        EXPECT_EQ(sorted.compare(k * len + 8, len - 8, in, origin * len + 8, len - 8), 0);
    }
}

TEST(SuModules, BadInputAndParametersFailWithAMessage) {
    Folder dir;
    const std::string good = bytesOf(mixedRecord());
    dir.write("good.su", good);
    // With 7 bytes cut from the last trace, trace 12 has 433 of its 440 bytes, as the messages
    // below expect.
    dir.write("cut.su", good.substr(0, good.size() - 7));
    dir.write("empty.su", "");
    dir.write("short.su", good.substr(0, 100));
    std::vector<Trace> mixedNs = mixedRecord();
    mixedNs.push_back(makeTrace(12, 50));
    // The thirteenth trace's header claims 49 samples, but its body still holds 50.
    putI16(mixedNs.back(), NS, 49);  // a damaged header in a stream of ns 50
    dir.write("mixedns.su", bytesOf(mixedNs));
    // Real files that Seismic Unix wrote big-endian: 10 x 201 and 96 x 2000 samples.
    dir.write("be.su", testData("JohnWStockwellJr__SeisUnix/src/demos/Shaping/data.su"));
    dir.write("be2.su", testData("JohnWStockwellJr__SeisUnix/src/Maketars/Third_Party/seg2segy/File010690.su"));

    // When silent is set, nothing may reach standard output. The cases with it cleared pass whole
    // traces on before failing.
    struct Case { QString module; QStringList args; QString in; std::string message; bool silent; };
    const Case cases[] = {
        {"suwind", {"key=duse", "min=abc"}, "good.su", "suwind: min=abc is not a whole number", true},
        {"suwind", {"key=DUSE"}, "good.su", "suwind: unknown header word 'DUSE'", true},
        {"suwind", {"key=nosuch", "min=1"}, "good.su", "suwind: unknown header word 'nosuch'", true},
        {"suwind", {"tmin=.2", "tmax=.1"}, "good.su", "suwind: itmin=200 is past itmax=100", true},
        {"suwind", {"itmin=-1"}, "good.su", "suwind: itmin=-1 is before the first sample", true},
        {"suwind", {"skip=12"}, "good.su", "suwind: skip=12 leaves no trace: the input holds 12", true},
        {"suwind", {"mx=3"}, "good.su", "suwind: unknown parameter 'mx' (did you mean 'max'?)", true},
        {"sushw", {"key=tracf", "a=1,2"}, "good.su", "sushw: a= has 2 value(s) for 1 key(s)", true},
        {"sushw", {"key=foo"}, "good.su", "sushw: unknown header word 'foo'", true},
        {"sushw", {"key=ns", "a=10"}, "good.su", "sushw: key=ns is refused", true},
        {"sushw", {"key=duse", "a=40000"}, "good.su", "sushw: value 40000 does not fit", true},
        {"susort", {"nosuch"}, "good.su", "susort: unknown header word 'nosuch'", true},
        {"susort", {"key=fldr"}, "good.su", "susort: unexpected parameter 'key=fldr'", true},
        {"segyclean", {"x=1"}, "good.su", "segyclean: unknown parameter 'x'", true},
        {"susort", {"fldr"}, "cut.su", "susort: trace 12 is cut short: 433 of 440 bytes", true},
        {"susort", {}, "empty.su", "susort: no input: standard input is empty", true},
        {"susort", {}, "", "susort: no input: standard input is empty", true},
        {"susort", {}, "mixedns.su", "susort: trace 13 has ns = 49, the first trace has ns = 50", true},
        {"sushw", {"key=tracf"}, "cut.su", "sushw: trace 12 is cut short: 433 of 440 bytes", false},
        {"sushw", {"key=tracf"}, "empty.su", "sushw: no input: standard input is empty", true},
        {"suwind", {}, "short.su", "suwind: input ends inside the first trace header (100 of 240", true},
        {"suwind", {}, "cut.su", "suwind: trace 12 is cut short", false},
        {"suwind", {}, "", "suwind: no input: standard input is empty", true},
        {"segyclean", {}, "cut.su", "segyclean: trace 12 is cut short", false},
        {"segyclean", {}, "mixedns.su", "segyclean: trace 13 has ns = 49, the first trace has ns = 50", false},
        {"suwind", {"key=tracf", "min=2"}, "be.su", "suwind: the input looks big-endian: convert it "
                                                   "first (read byte-swapped, its traces have ns = 201)", true},
        {"susort", {}, "be.su", "susort: the input looks big-endian: convert it first", true},
        {"susort", {}, "be2.su", "susort: the input looks big-endian: convert it first (read "
                                  "byte-swapped, its traces have ns = 2000)", true},
        {"sushw", {"key=tracf"}, "be2.su", "sushw: the input looks big-endian: convert it first", true},
        {"suresamp", {"nt=10"}, "be.su", "suresamp: the input looks big-endian: convert it first", true},
    };
    // Each case must exit with status 1, and its error text must start with the given message; a
    // prefix allows a longer tail.
    for (const Case& c : cases) {
        const std::string what = c.module.toStdString() + " " + c.args.join(' ').toStdString() +
                                 " <" + c.in.toStdString();
        const Result r = runModule(dir, c.module, c.args, c.in);
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << what << ": " << r.err;
        if (c.silent) EXPECT_TRUE(r.out.empty()) << what;
    }

    // A stream cut short fails the whole pipeline of a batch line: the traces already
    // passed on are followed by one stray byte, which the next module refuses.
    const Result r = runScript(dir, "suwind <cut.su | sushw key=tracf a=1 b=1 >out.su\n");
    // The pipeline fails because sushw, its last command, receives the stray byte.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("suwind: trace 12 is cut short"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sushw: trace 12 is cut short: 1 of 440 bytes"), std::string::npos)
        << r.err;
    // segyclean on the cut file passes 11 whole traces and one byte more, the byte that sushw
    // reports as 1 of 440.
    EXPECT_EQ(runModule(dir, "segyclean", {}, "cut.su").out.size(), 11u * 440 + 1);
}
