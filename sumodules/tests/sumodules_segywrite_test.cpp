// segyhdrs and segywrite: the SU tutorial file written as the SU demo's SEG-Y file,
// read back, and the checks that keep a tape untouched.
#include "sumodules/lib/SegyFormat.h"
#include "sumodules/modules/Modules.h"
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <QDir>

#include <algorithm>
#include <bit>
#include <map>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace sutest;

namespace {

// Test-data paths of the SU tutorial file and of the demo's SEG-Y file written from it.
const std::string kTutorial = "JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su";
const std::string kJunk = "JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segy_read_write/junk.sgy";

// Reads a 32-bit word and reverses its bytes, giving a big-endian file's value on a little-endian
// host.
std::uint32_t be32(std::string_view f, std::size_t at) {
    return __builtin_bswap32(read<std::uint32_t>(f, at));
}
std::uint16_t be16(std::string_view f, std::size_t at) {
    return __builtin_bswap16(read<std::uint16_t>(f, at));
}

}  // namespace

TEST(SuModulesSegywrite, TutorialDataBecomesTheDemoSegyFileAndReadsBack) {
    Folder dir;
    dir.write("data.su", testData(kTutorial));
    // As the SU to SEG-Y window's batch runs them: segyhdrs with its output unredirected.
    const Result r = runScript(dir, "segyhdrs <data.su\n"
                                    "segywrite <data.su tape=out.sgy conv=1 trmin=1 trmax=10000 "
                                    "endian=0 buffer=1 errmax=0\n"
                                    "segyread tape=out.sgy endian=0 conv=1 hfile=h2 bfile=b2 "
                                    ">back.su\n");
    ASSERT_EQ(r.status, 0) << r.err;

    const std::string header = dir.read("header");
    // The text file holds 40 cards of 80 bytes, each ending in a newline.
    ASSERT_EQ(header.size(), 3200u);
    for (int card = 0; card < 40; ++card) {
        EXPECT_EQ(header[card * 80 + 79], '\n');
        // Cards 1 to 9 start "C 1 " to "C 9 ", and cards 10 to 40 start "C10 " to "C40 ".
        const std::string number = card < 9 ? "C " + std::to_string(card + 1) : "C" + std::to_string(card + 1);
        EXPECT_EQ(header.substr(card * 80, 4), number + " ");
    }
    EXPECT_NE(header.find("SAMPLE INTERVAL (US): 4000      SAMPLES/TRACE: 64"), std::string::npos);
    const std::string binary = dir.read("binary");
    ASSERT_EQ(binary.size(), 400u);
    std::string expected(400, '\0');
    for (int at : {0, 4, 8}) expected[at] = 1;  // jobid, lino, reno
    // 4000 is 0x0FA0, stored little-endian in bytes 16 and 17.
    expected[16] = '\xa0';                       // hdt 4000
    expected[17] = '\x0f';
    expected[20] = 64;                           // hns
    expected[24] = 1;                            // format
    EXPECT_TRUE(binary == expected);

    // From the binary header on, the demo's file, but for the delrt of the last trace:
    // 5 in the tutorial file, 0 in the demo's.
    std::string sgy = dir.read("out.sgy");
    const std::string junk = testData(kJunk);
    ASSERT_EQ(sgy.size(), junk.size());
    // 32 traces of 240 + 4*64 = 496 bytes; offset 108 of the last one holds delrt.
    EXPECT_EQ(be16(junk, 3600 + 31 * 496 + 108), 0);
    EXPECT_EQ(be16(sgy, 3600 + 31 * 496 + 108), 5);
    // Clears the low byte of the big-endian delrt, turning 5 into 0, so that the rest must match
    // the demo file byte for byte.
    sgy[3600 + 31 * 496 + 109] = 0;
    EXPECT_TRUE(sgy.compare(3200, std::string::npos, junk, 3200, std::string::npos) == 0);
    // The first text byte decodes from EBCDIC to the 'C' of card 1.
    EXPECT_EQ(sumod::kEbcdicToAscii[static_cast<unsigned char>(sgy[0])], 'C');

    // Read back: the words, and the samples within the IBM mantissa truncation.
    const std::string su = testData(kTutorial);
    const std::string back = dir.read("back.su");
    ASSERT_EQ(back.size(), su.size());
    for (int t = 0; t < 32; ++t) {
        const std::size_t at = t * 496u;
        EXPECT_EQ(back.compare(at, 240, su, at, 240), 0) << "trace " << t;
        for (int j = 0; j < 64; ++j) {
            const float a = f32(su, at + 240 + 4 * j), b = f32(back, at + 240 + 4 * j);
            // An IBM mantissa has 24 bits but may lead with up to three zero bits, so at least 21
            // bits survive; the error must stay within |a|*2^-21.
            ASSERT_LE(std::fabs(a - b), std::fabs(a) * 0x1p-21f) << t << " " << j;
        }
    }
}

TEST(SuModulesSegywrite, OptionsOfBothModules) {
    std::vector<Trace> rec;
    // Five traces of 3 samples each.
    for (int i = 0; i < 5; ++i) rec.push_back(makeTrace(i, 3, 2000));
    const std::string su = bytesOf(rec);

    // segyhdrs: ns=, dt= and format= win over the input; the input is copied.
    MemoryRun h = runInMemory(sumod::kSegyhdrs,
                              {"ns=1000", "dt=500", "bfile=b", "hfile=h", "format=5"}, su);
    ASSERT_EQ(h.status, 0) << h.err;
    EXPECT_TRUE(h.out == su);
    const std::string b = h.files.files["b"];
    EXPECT_EQ(u16(b, sumod::kBinHns), 1000);
    EXPECT_EQ(u16(b, sumod::kBinHdt), 500);
    EXPECT_EQ(u16(b, sumod::kBinFormat), 5);
    EXPECT_NE(h.files.files["h"].find("SAMPLE CODE: 5 (IEEE FLOATING POINT)      BYTES/SAMPLE: 4"),
              std::string::npos);

    // segywrite: trmin/trmax, tracr over the input, format= and conv/endian.
    h = runInMemory(sumod::kSegyhdrs, {}, su);
    ASSERT_EQ(h.status, 0) << h.err;
    std::map<std::string, std::string> files = h.files.files;
    MemoryRun w = runInMemory(sumod::kSegywrite,
                              {"tape=t.sgy", "trmin=2", "trmax=3", "format=5", "conv=0"}, su, files);
    ASSERT_EQ(w.status, 0) << w.err;
    std::string sgy = w.files.files["t.sgy"];
    // Two traces of 240 + 4*3 = 252 bytes after the 3600-byte reel header.
    ASSERT_EQ(sgy.size(), 3600u + 2 * 252);
    EXPECT_EQ(be16(sgy, 3200 + sumod::kBinFormat), 5);
    EXPECT_EQ(be16(sgy, 3200 + sumod::kBinNtrpr), 1);
    EXPECT_EQ(be16(sgy, 3200 + sumod::kBinHns), 3);
    EXPECT_EQ(be32(sgy, 3600 + TRACL), 2u);
    // The first trace written keeps tracl 2, and tracr counts 2 and 3 for the two traces written.
    EXPECT_EQ(be32(sgy, 3600 + TRACR), 2u);
    EXPECT_EQ(be32(sgy, 3600 + 252 + TRACR), 3u);
    EXPECT_EQ(std::bit_cast<float>(be32(sgy, 3600 + 240 + 4)), rec[1].s[1]);  // IEEE
    // With conv=0, header bytes 180 to 239 are copied from the SU trace without swapping.
    EXPECT_EQ(sgy.compare(3600 + 180, 60, bytesOf({rec[1]}), 180, 60), 0);   // raw
    // endian=1 writes little-endian words, renumbers tracr from 1, and stores samples as IBM
    // words.
    w = runInMemory(sumod::kSegywrite, {"tape=t.sgy", "endian=1", "trmax=1"}, su, files);
    ASSERT_EQ(w.status, 0) << w.err;
    sgy = w.files.files["t.sgy"];
    EXPECT_EQ(u16(sgy, 3200 + sumod::kBinHns), 3);
    EXPECT_EQ(i32(sgy, 3600 + TRACR), 1);
    EXPECT_EQ(read<std::uint32_t>(sgy, 3600 + 244), sumod::floatToIbm(rec[0].s[1]));
}

TEST(SuModulesSegywrite, RefusalsLeaveTheTapeAsItWas) {
    std::vector<Trace> rec;
    for (int i = 0; i < 3; ++i) rec.push_back(makeTrace(i, 3, 2000));
    const std::string su = bytesOf(rec);
    const MemoryRun h = runInMemory(sumod::kSegyhdrs, {}, su);
    ASSERT_EQ(h.status, 0);
    const std::string header = h.files.files.at("header");
    const std::string binary = h.files.files.at("binary");
    std::string zeroNs = binary;
    // Zeroes hns, and the next copy sets its low byte to 4 against the traces' ns of 3.
    zeroNs[sumod::kBinHns] = zeroNs[sumod::kBinHns + 1] = 0;
    std::string wideNs = binary;
    wideNs[sumod::kBinHns] = 4;
    std::string cut = su;
    // Five bytes short, so the last trace has 247 of its 252 bytes.
    cut.resize(cut.size() - 5);

    struct Case { std::map<std::string, std::string> files; std::vector<std::string> args;
                  std::string in; std::string message; };
    const Case cases[] = {
        {{{"header", header}}, {}, su, "segywrite: cannot open bfile=binary: No such file or directory\n"},
        {{{"binary", binary}}, {}, su, "segywrite: cannot open hfile=header: No such file or directory\n"},
        {{{"binary", zeroNs}, {"header", header}}, {}, su,
         "segywrite: bfile=binary has hns = 0 samples per trace\n"},
        {{{"binary", binary.substr(0, 300)}, {"header", header}}, {}, su,
         "segywrite: bfile=binary holds 300 bytes; a binary header has 400\n"},
        {{{"binary", binary}, {"header", header.substr(0, 39 * 80)}}, {}, su,
         "segywrite: hfile=header holds 39 card(s); a SEG-Y text header needs 40\n"},
        {{{"binary", wideNs}, {"header", header}}, {}, su,
         "segywrite: trace 1 has ns = 3, bfile=binary has hns = 4\n"},
        {{{"binary", binary}, {"header", header}}, {"trmin=0"}, su,
         "segywrite: trmin=0 must be at least 1\n"},
        {{{"binary", binary}, {"header", header}}, {"trmin=3", "trmax=2"}, su,
         "segywrite: trmax=2 is below trmin=3\n"},
        {{{"binary", binary}, {"header", header}}, {}, cut,
         "segywrite: trace 3 is cut short: 247 of 252 bytes (truncated input)\n"},
        {{{"binary", binary}, {"header", header}}, {}, "",
         "segywrite: no input: standard input is empty\n"},
    };
    for (const Case& c : cases) {
        std::map<std::string, std::string> files = c.files;
        // The tape already holds a marker text; each refusal must leave it as it was.
        files["t.sgy"] = "an earlier file";
        std::vector<std::string> args = c.args;
        args.push_back("tape=t.sgy");
        const MemoryRun r = runInMemory(sumod::kSegywrite, args, c.in, files);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.files.files.at("t.sgy"), "an earlier file") << c.message;
    }

    // On disk: the earlier file stays, and no temporary file is left behind.
    Folder dir;
    dir.write("header", header);
    dir.write("binary", binary);
    dir.write("cut.su", cut);
    dir.write("t.sgy", "an earlier file");
    const Result r = runModule(dir, "segywrite", {"tape=t.sgy"}, "cut.su");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(dir.read("t.sgy"), "an earlier file");
    // Only header, binary, cut.su and t.sgy may be in the folder.
    EXPECT_EQ(QDir(dir.path("")).entryList(QDir::Files).size(), 4);
}
