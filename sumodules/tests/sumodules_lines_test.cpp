// Every module line the suite's batch files write runs as written (lower-cased
// module names found on PATH or by the module folder, paths of this folder): words
// such as "trmin= 1" give an empty parameter and a warned bare word, not an error.
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sutest;

// Copies sample inputs into a scratch folder and builds a small vibroseis file. It then runs each
// line as its own shell script in that folder and checks the exit status, that the named output is
// non-empty, and stderr.
TEST(SuModulesLines, EveryLineOfTheSuiteRuns) {
    Folder dir;
    dir.write("msb.sgy", testData("equinor__segyio/test-data/multiformats/Format1msb.sgy"));
    dir.write("lsb.sgy", testData("equinor__segyio/test-data/multiformats/Format1lsb.sgy"));
    dir.write("rec.segd",
              testData("JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segdread/3stomp_test.segd"));
    dir.write("data.su", testData("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su"));
    // A vibroseis file: records 11 and 12 of a pilot (tracf 1) and two data traces,
    // each 300 samples at 1 ms, with shot types and depths.
    std::vector<Trace> vib;
    for (int i = 0; i < 6; ++i) {
        // i / 3 gives fldr 11, 11, 11, 12, 12, 12, and i % 3 + 1 gives tracf 1, 2, 3 twice. duse
        // alternates 1 and 2, and sdepth falls from 600 to 100.
        Trace t = makeTrace(i, 300);
        putI32(t, FLDR, 11 + i / 3);
        putI32(t, TRACF, i % 3 + 1);
        putI16(t, DUSE, static_cast<std::int16_t>(1 + i % 2));
        putF32(t, SDEPTH, static_cast<float>(100 * (6 - i)));
        vib.push_back(t);
    }
    dir.write("vib.su", bytesOf(vib));

    struct Line { std::string text; std::string output; std::string warning; };
    const Line lines[] = {
        {"segdread tape=rec.segd >rec.su", "rec.su", ""},
        {"segyread tape=lsb.sgy endian=1 | segyclean >lsb.su", "lsb.su", ""},
        {"segyread tape=msb.sgy endian=0 | segyclean >msb.su", "msb.su", ""},
        {"segyread tape=msb.sgy >tmp.su endian=0 conv=1 over=0 trmax=1 ns= 0", "tmp.su",
         "segyread: warning: ignoring '0' (parameters are key=value)"},
        {"segyread tape=lsb.sgy conv=1 over=0 endian=1 ns=75 trmin= 1 trmax= 9999 | segyclean "
         ">tempo.su", "tempo.su", "segyread: warning: ignoring '9999' (parameters are key=value)"},
        {"segyread tape=msb.sgy >conv_test.su conv=0 over=1 endian=0", "conv_test.su", ""},
        {"'" + kBin.toStdString() + "/bin/rask/quickflip' <msb.sgy >quick.su", "quick.su", ""},
        {"segyhdrs <data.su ns=64 dt=4000 bfile=binary hfile=header", "binary", ""},
        {"segyhdrs <data.su", "header", ""},
        {"segywrite <data.su tape=out.sgy conv=1 trmin=1 trmax=10000 endian=0 buffer=1 errmax=0",
         "out.sgy", ""},
        {"susort <vib.su >sorted.su duse sdepth", "sorted.su", ""},
        {"suwind <sorted.su >p.su key=duse min=1 max=1", "p.su", ""},
        {"susort <vib.su >rev.su fldr tracf", "rev.su", ""},
        {"susort <vib.su >joined.su tracf fldr", "joined.su", ""},
        {"suwind <vib.su >extract.su key=tracf min=1.5 max=3", "extract.su", ""},
        {"suwind <vib.su>tempo2.su key=fldr min=12 max=12", "tempo2.su", ""},
        {"suwind <tempo2.su >sweep.su key=tracf min=1 max=1", "sweep.su", ""},
        {"suwind <tempo2.su >uncorrel.su key=tracf min=2 max=3", "uncorrel.su", ""},
        {"suxcor <uncorrel.su sufile=sweep.su |suwind itmin=299 itmax=399 | sushw key=delrt a=0 | "
         "sushw >korrelated.su key=tracf a=1 b=1", "korrelated.su", ""},
        {"suxcor <uncorrel.su >tmp4.su sufile=sweep.su panel=0 first=1", "tmp4.su", ""},
        {"suwind <vib.su >cut.su tmin=0 tmax=.2", "cut.su", ""},
        {"suresamp <vib.su >resamp.su nt=600 dt=5E-04", "resamp.su", ""},
        {"suwind key=tracf <vib.su >chan.su min=2 max=3", "chan.su", ""},
    };
    // A line with an expected warning only needs that text somewhere in stderr; any other line
    // must leave stderr empty.
    for (const Line& l : lines) {
        const Result r = runScript(dir, l.text + "\n");
        EXPECT_EQ(r.status, 0) << l.text << "\n" << r.err;
        const std::string out = dir.read(QString::fromStdString(l.output));
        // An output equal to "<missing>" or empty counts as not produced.
        EXPECT_TRUE(out != "<missing>" && !out.empty()) << l.text;
        if (!l.warning.empty()) EXPECT_NE(r.err.find(l.warning), std::string::npos) << r.err;
        else EXPECT_EQ(r.err, "") << l.text;
    }
    // Two traces from uncorrel.su, each a 240-byte header plus 101 four-byte samples, since
    // itmin=299 through itmax=399 keeps 101 samples.
    EXPECT_EQ(dir.read("korrelated.su").size(), 2u * (240 + 4 * 101));
    // sushw key=delrt a=0 leaves the first trace's delrt at 0.
    EXPECT_EQ(i16(dir.read("korrelated.su"), DELRT), 0);
    // The second sushw renumbers tracf as 1 and 2.
    EXPECT_EQ(wordOfEach(dir.read("korrelated.su"), 101, TRACF), (std::vector<std::int32_t>{1, 2}));
    // ns=75 makes each trace 240 + 4 * 75 = 540 bytes, and 414 traces are expected.
    EXPECT_EQ(dir.read("tempo.su").size(), 414u * 540);
    // trmax=1 keeps a single 540-byte trace.
    EXPECT_EQ(dir.read("tmp.su").size(), 540u);
    EXPECT_EQ(u16(dir.read("resamp.su"), NS), 600);
    // dt=5E-04 is stored in the header as 500.
    EXPECT_EQ(u16(dir.read("resamp.su"), DT), 500);
    // min=1.5 acts as 1, since the tracf 1 traces are kept, so all six traces pass in input order.
    EXPECT_EQ(wordOfEach(dir.read("extract.su"), 300, TRACF), (std::vector<std::int32_t>{1, 2, 3, 1, 2, 3}));
}
