// segyread and quickflip on the real SEG-Y files of the test data, and on small
// generated files for the sample codes and the errors.
#include "sumodules/lib/SegyFormat.h"
#include "sumodules/modules/Modules.h"
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace sutest;

namespace {

// Prefix of the segyio test files, joined to the test-data root by testData and testDataPath.
const std::string kSegyio = "equinor__segyio/test-data/";
const std::string kSu = "JohnWStockwellJr__SeisUnix/src/";

// Copies the ns float samples of one trace out of an SU stream whose traces are all 240 header
// bytes plus 4*ns sample bytes; for ns 75 and trace 2 the samples start at 2*540+240 = 1320.
std::vector<float> samplesOf(std::string_view su, int ns, int trace) {
    std::vector<float> s(static_cast<std::size_t>(ns));
    std::memcpy(s.data(), su.data() + trace * (240 + 4 * std::size_t(ns)) + 240, 4 * s.size());
    return s;
}

// A small SEG-Y file: blank EBCDIC cards, a binary header with hns, format and
// hdt 4000, traces with tracl and trwf set and samples `value(trace, j)` coded as
// `format` (raw 32-bit words for codes the modules do not know).
std::string segyFile(int format, int ns, int traces, bool bigEndian, int trwf = 0,
                     double (*value)(int, int) = [](int t, int j) { return 100.0 * t + j - 3; }) {
    // All 3600 reel-header bytes start as 0x40 so the 3200 text bytes are blank cards; the memset
    // below then zeroes the 400-byte binary header.
    std::string f(3600, '\x40');
    // Writes the low `width` bytes of v at offset `at`, most significant first when bigEndian and
    // least significant first otherwise; 4000 (0x0FA0) with width 2 becomes 0F A0 big-endian or A0
    // 0F little-endian.
    auto put = [&](std::size_t at, std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) {
            const int shift = bigEndian ? 8 * (width - 1 - i) : 8 * i;
            f[at + i] = static_cast<char>(v >> shift);
        }
    };
    std::memset(f.data() + 3200, 0, 400);
    put(3200 + sumod::kBinHdt, 4000, 2);
    put(3200 + sumod::kBinHns, static_cast<std::uint32_t>(ns), 2);
    put(3200 + sumod::kBinFormat, static_cast<std::uint32_t>(format), 2);
    // sampleBytes gives 0 for a code it does not know, such as 4, so such files get 4-byte words.
    const int width = sumod::sampleBytes(format) ? sumod::sampleBytes(format) : 4;
    for (int t = 0; t < traces; ++t) {
        const std::size_t at = f.size();
        f.append(240 + std::size_t(ns) * width, '\0');
        // The word at offset 0 (tracl) numbers the traces from 1, which the tests read back to
        // tell traces apart.
        put(at, static_cast<std::uint32_t>(t + 1), 4);
        put(at + TRID, 1, 2);
        put(at + NS, static_cast<std::uint32_t>(ns), 2);
        put(at + DT, 4000, 2);
        put(at + TRWF, static_cast<std::uint32_t>(trwf), 2);
        for (int j = 0; j < ns; ++j) {
            const double v = value(t, j);
            std::uint32_t w = 0;
            // Code 1 stores the IBM word, code 5 the IEEE bits, and every other code the
            // two's-complement integer cut to `width` by put; the default value -3 for trace 0
            // sample 0 is 0xFFFFFFFD, written as FD for a 1-byte code.
            switch (format) {
            case 1: w = sumod::floatToIbm(static_cast<float>(v)); break;
            case 5: w = std::bit_cast<std::uint32_t>(static_cast<float>(v)); break;
            default: w = static_cast<std::uint32_t>(static_cast<std::int32_t>(v)); break;
            }
            put(at + 240 + std::size_t(j) * width, w, width);
        }
    }
    return f;
}

}  // namespace

// Every multiformat file must decode to the same 414 traces of 75 samples; the first one read
// (Format1msb) is the reference for the rest.
TEST(SuModulesSegyread, TheSameSamplesInEveryFormatAndByteOrder) {
    Folder dir;
    std::vector<float> reference;
    for (const char* format : {"1", "2", "3", "5", "8"}) {
        for (const char* order : {"msb", "lsb"}) {
            const std::string name = std::string("Format") + format + order;
            const Result r = runModule(
                dir, "segyread",
                {"tape=" + testDataPath(kSegyio + "multiformats/" + name + ".sgy"),
                 QString("endian=") + (std::string(order) == "msb" ? "0" : "1")},
                "");
            ASSERT_EQ(r.status, 0) << name << r.err;
            // 414 traces of 240 + 4*75 = 540 bytes each, 223560 bytes in all.
            ASSERT_EQ(r.out.size(), 414u * (240 + 4 * 75)) << name;
            EXPECT_EQ(u16(r.out, NS), 75) << name;  // the trace headers say 462
            EXPECT_EQ(u16(r.out, DT), 4000) << name;
            std::vector<float> all;
            for (int t = 0; t < 414; ++t) {
                const auto s = samplesOf(r.out, 75, t);
                all.insert(all.end(), s.begin(), s.end());
            }
            if (reference.empty()) reference = all;
            if (std::string(format) != "8") {
                EXPECT_TRUE(all == reference) << name;
            } else {  // format 8 holds the low byte of each value
                for (std::size_t i = 0; i < all.size(); ++i) {
                    // The reference value truncated to an integer, its low 8 bits read as signed:
                    // 300 gives 44 and 200 gives -56.
                    const auto low = static_cast<std::int8_t>(static_cast<int>(reference[i]) & 0xff);
                    ASSERT_EQ(all[i], static_cast<float>(low)) << name << " sample " << i;
                }
            }
        }
    }
}

// The three SEG-Y files must match the segyio SU copy, 25 traces of 240 + 4*50 = 440 bytes, in
// samples and in most header words.
TEST(SuModulesSegyread, SmallFilesMatchTheSuCopyAndWriteTheReelHeader) {
    const std::string su = testData(kSegyio + "small-lsb.su");
    ASSERT_EQ(su.size(), 25u * 440);
    struct Case { std::string file; QString endian; };
    const Case cases[] = {{"small.sgy", "endian=0"}, {"small-lsb.sgy", "endian=1"},
                          {"text-embed-null.sgy", "endian=0"}};
    for (const Case& c : cases) {
        Folder dir;
        const Result r = runModule(dir, "segyread",
                                   {"tape=" + testDataPath(kSegyio + c.file), c.endian}, "");
        ASSERT_EQ(r.status, 0) << c.file << r.err;
        ASSERT_EQ(r.out.size(), su.size()) << c.file;
        for (int t = 0; t < 25; ++t) {
            const std::string got = traceAt(r.out, 50, t), want = traceAt(su, 50, t);
            EXPECT_EQ(got.substr(240), want.substr(240)) << c.file << " trace " << t;
            // Only the first 180 header bytes are compared, and the tracr and cdp words among them
            // are left out.
            for (int b = 0; b < 180; ++b) {
                if ((b >= TRACR && b < TRACR + 4) || (b >= CDP && b < CDP + 4)) continue;
                ASSERT_EQ(got[b], want[b]) << c.file << " trace " << t << " byte " << b;
            }
            EXPECT_EQ(u16(got, NS), 50);
        }
        const std::string header = dir.read("header");
        // The text header written to the file "header" must start with the input's first card and
        // hold 40 newline-ended lines.
        EXPECT_EQ(header.rfind("C 1 DATE: 2016-09-19", 0), 0u) << c.file;
        EXPECT_EQ(std::count(header.begin(), header.end(), '\n'), 40);
        const std::string binary = dir.read("binary");
        ASSERT_EQ(binary.size(), 400u);
        EXPECT_EQ(u16(binary, sumod::kBinHns), 50);
        EXPECT_EQ(u16(binary, sumod::kBinHdt), 4000);
        EXPECT_EQ(u16(binary, sumod::kBinFormat), 1);
        // None of these inputs gives an extended-header file.
        EXPECT_FALSE(QFileInfo::exists(dir.path("xhdrs")));
    }
}

TEST(SuModulesSegyread, OddFilesOfTheTestData) {
    Folder dir;
    Result r = runModule(dir, "segyread", {"tape=" + testDataPath(kSegyio + "multi-text.sgy")}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    // One trace of one 4-byte sample: 240 + 4 bytes.
    EXPECT_EQ(r.out.size(), 244u);
    // The four extended text headers of 3200 bytes each, 12800 bytes.
    EXPECT_EQ(dir.read("xhdrs").size(), 12800u);

    r = runModule(dir, "segyread", {"tape=" + testDataPath(kSegyio + "long.sgy")}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    // Three traces of 60000 samples, more than a 16-bit signed count can hold.
    ASSERT_EQ(r.out.size(), 3u * (240 + 4 * 60000));
    EXPECT_EQ(u16(r.out, NS), 60000);

    for (const char* name : {"interval-neg-bin-neg-trace.sgy", "interval-neg-bin-pos-trace.sgy",
                             "interval-pos-bin-neg-trace.sgy"}) {
        const std::string sgy = testData(kSegyio + name);
        r = runModule(dir, "segyread", {"tape=" + testDataPath(kSegyio + name)}, "");
        ASSERT_EQ(r.status, 0) << name << r.err;
        ASSERT_EQ(r.out.size(), 244u) << name;
        EXPECT_EQ(u16(r.out, NS), 1);
        // Whatever the signs of the binary and trace intervals, the trace header's dt is carried
        // over with its two bytes reversed, so its low output byte is the input's second byte.
        EXPECT_EQ(static_cast<unsigned char>(r.out[DT]), static_cast<unsigned char>(sgy[3600 + DT + 1]));
        EXPECT_EQ(static_cast<unsigned char>(r.out[DT + 1]), static_cast<unsigned char>(sgy[3600 + DT]));
    }

    // The whole traces, then the error naming the cut one; the stray byte tells a
    // reading module that the stream is cut.
    r = runModule(dir, "segyread", {"tape=" + testDataPath(kSegyio + "broken.sgy")}, "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segyread: trace 4 is cut short: 68 of 256 bytes (truncated file)\n");
    // Three whole traces of 240 + 4*4 = 256 bytes, then the one stray byte.
    EXPECT_EQ(r.out.size(), 3u * 256 + 1);

    // The SU demo: its SEG-Y file holds the samples and words of its big-endian SU file.
    r = runModule(dir, "segyread", {"tape=" + testDataPath(kSu + "demos/Shaping/segy/data.sgy")}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string su = testData(kSu + "demos/Shaping/data.su");
    ASSERT_EQ(r.out.size(), su.size());
    for (std::size_t t = 0; t < 10; ++t) {
        // Each SU demo trace is 240 + 4*201 = 1044 bytes; its header words and samples are swapped
        // in place to the output's byte order before comparing.
        unsigned char* h = reinterpret_cast<unsigned char*>(su.data()) + t * (240 + 804);
        sumod::swapTraceHeaderWords(h);
        sumod::swapSamples(h + 240, 201, 4);
        // Only the first 180 header bytes are compared, then all 804 sample bytes.
        EXPECT_EQ(r.out.compare(t * 1044, 180, su, t * 1044, 180), 0) << "trace " << t;
        EXPECT_EQ(r.out.compare(t * 1044 + 240, 804, su, t * 1044 + 240, 804), 0) << "trace " << t;
    }
}

TEST(SuModulesSegyread, BinaryFileHoldsTheRev0WordsAndZeros) {
    // A rev 1 file with 4 extended text headers: the binary file keeps bytes 0-59
    // (swapped, hns the ns used) and is zero from byte 60 on, so that segywrite makes
    // of it a file that claims no extended headers, which reads back the same.
    Folder dir;
    const std::string sgy = testData(kSegyio + "multi-text.sgy");
    dir.write("in.sgy", sgy);
    const Result r = runScript(dir, "segyread tape=in.sgy >a.su\n"
                                    "segywrite <a.su tape=b.sgy\n"
                                    "segyread tape=b.sgy hfile=h2 bfile=b2 xfile=x2 >c.su\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string binary = dir.read("binary");
    ASSERT_EQ(binary.size(), 400u);
    // The second byte of the big-endian count of extended text headers is nonzero.
    EXPECT_NE(sgy[3200 + sumod::kBinExtendedTextHeaders + 1], 0);  // the input claims them
    // From byte 12 to 59 each 16-bit word of the binary file is the input's word with its two
    // bytes reversed.
    for (std::size_t b = 0; b < 60; b += 2) {
        if (b < 12) continue;  // the three 32-bit words are checked below
        EXPECT_EQ(binary[b], sgy[3200 + b + 1]) << "byte " << b;
        EXPECT_EQ(binary[b + 1], sgy[3200 + b]) << "byte " << b;
    }
    // The three 32-bit words have all four bytes reversed: byte 5 of the file is input byte 3200 +
    // 4 + 3 - 1 = 3206.
    for (std::size_t b = 0; b < 12; ++b) EXPECT_EQ(binary[b], sgy[3200 + (b / 4) * 4 + 3 - b % 4]);
    EXPECT_EQ(binary.substr(60), std::string(340, '\0'));
    EXPECT_FALSE(QFileInfo::exists(dir.path("x2")));
    const std::string out = dir.read("b.sgy");
    // The rewritten file is the 3600-byte reel header and one 244-byte trace.
    EXPECT_EQ(out.size(), 3600u + 244);
    // Binary-header bytes 60 to 399 of b.sgy are zero, followed directly by the trace bytes.
    EXPECT_EQ(out.substr(3260), std::string(340, '\0') + out.substr(3600));
    std::string a = dir.read("a.su");
    ASSERT_EQ(a.size(), 244u);
    a[TRACR] = 1;  // segywrite numbers tracr 1, 2 ...
    EXPECT_TRUE(dir.read("c.su") == a);
}

TEST(SuModulesSegyread, SampleCodesConversionsAndRanges) {
    struct Case {
        int format;
        std::vector<std::string> args;
        int outBytes;  // per sample
        std::int16_t trid;
    };
    // conv=1 makes floats of every code; conv=0 only swaps 1 and 5, converts 2 and 8
    // and keeps 3 as 16-bit samples marked trid 202.
    const Case cases[] = {
        {1, {}, 4, 1}, {2, {}, 4, 1}, {3, {}, 4, 1}, {5, {}, 4, 1}, {8, {}, 4, 1},
        {1, {"conv=0"}, 4, 1}, {2, {"conv=0"}, 4, 1}, {3, {"conv=0"}, 2, 202},
        {5, {"conv=0"}, 4, 1}, {8, {"conv=0"}, 4, 1},
    };
    // Each case writes 2 big-endian traces of 4 samples and checks only the second trace, whose
    // values are 100 + j - 3.
    for (const Case& c : cases) {
        const std::string sgy = segyFile(c.format, 4, 2, true);
        std::vector<std::string> args = c.args;
        args.push_back("tape=in.sgy");
        const MemoryRun r = runInMemory(sumod::kSegyread, args, "", {{"in.sgy", sgy}});
        ASSERT_EQ(r.status, 0) << c.format << r.err;
        // Bytes per output trace: 240 + 4*4 = 256 for 4-byte samples, 240 + 4*2 = 248 for 16-bit
        // ones.
        const std::size_t len = 240 + 4 * std::size_t(c.outBytes);
        ASSERT_EQ(r.out.size(), 2 * len) << c.format;
        EXPECT_EQ(i16(r.out, len + TRID), c.trid);
        EXPECT_EQ(i32(r.out, len + TRACL), 2);
        for (int j = 0; j < 4; ++j) {
            const double want = 100.0 + j - 3;  // trace 2
            const std::size_t at = len + 240 + std::size_t(j) * c.outBytes;
            // Code 1 with conv=0 keeps the IBM words, so they are compared as raw 32-bit words to
            // floatToIbm of the value.
            if (c.outBytes == 2) EXPECT_EQ(i16(r.out, at), want);
            else if (c.format == 1 && !c.args.empty()) EXPECT_EQ(read<std::uint32_t>(r.out, at), sumod::floatToIbm(float(want)));
            else EXPECT_EQ(f32(r.out, at), want) << "format " << c.format << " sample " << j;
        }
    }

    // Integer codes are scaled by 2^-trwf; IBM is exact.
    MemoryRun r = runInMemory(sumod::kSegyread, {"tape=in.sgy"}, "",
                              {{"in.sgy", segyFile(2, 4, 1, true, 3)}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(f32(r.out, 240 + 4 * 3), 0.0f);
    EXPECT_EQ(f32(r.out, 240), -3.0f / 8);
    // Each of these values must come back from its IBM word unchanged.
    r = runInMemory(sumod::kSegyread, {"tape=in.sgy"}, "",
                    {{"in.sgy", segyFile(1, 8, 1, true, 0, [](int, int j) {
                          const double v[] = {0, 1, -1, 1000.5, -32768, 127, -128, 3.25e-3};
                          return v[j];
                      })}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(samplesOf(r.out, 8, 0),
              (std::vector<float>{0, 1, -1, 1000.5f, -32768, 127, -128, 3.25e-3f}));

    // trmin/trmax pick traces 1-based; ns= reads another trace length.
    r = runInMemory(sumod::kSegyread, {"tape=in.sgy", "trmin=2", "trmax=3"}, "",
                    {{"in.sgy", segyFile(5, 4, 5, true)}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(wordOfEach(r.out, 4, TRACL), (std::vector<std::int32_t>{2, 3}));
    // ns=2 reads each trace as 240 + 4*2 = 248 bytes, and the written binary file's hns becomes 2
    // as well.
    r = runInMemory(sumod::kSegyread, {"tape=in.sgy", "ns=2", "trmax=2"}, "",
                    {{"in.sgy", segyFile(5, 4, 5, true)}});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 2u * 248);
    EXPECT_EQ(u16(r.out, NS), 2);
    EXPECT_EQ(u16(r.files.files["binary"], sumod::kBinHns), 2);

    // An unknown code: nothing without over=1; 4 raw bytes (swapped) with it.
    const std::string four = segyFile(4, 4, 2, true);
    r = runInMemory(sumod::kSegyread, {"tape=in.sgy"}, "", {{"in.sgy", four}});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segyread: sample format 4 is not supported (1, 2, 3, 5 or 8; over=1 reads "
                     "any other code as raw 4-byte samples)\n");
    EXPECT_TRUE(r.out.empty());
    // The failure happens before any header file is written, so the file map still holds only the
    // tape.
    EXPECT_EQ(r.files.files.size(), 1u);  // the tape alone: no header files
    r = runInMemory(sumod::kSegyread, {"tape=in.sgy", "over=1"}, "", {{"in.sgy", four}});
    ASSERT_EQ(r.status, 0) << r.err;
    // Sample 0 of the second trace (offset 256 + 240) is 100*1 + 0 - 3 = 97, kept as a raw integer
    // word.
    EXPECT_EQ(i32(r.out, 256 + 240), 97);
    // over=1 format= overrides the binary header's code.
    r = runInMemory(sumod::kSegyread, {"tape=in.sgy", "over=1", "format=2"}, "", {{"in.sgy", four}});
    ASSERT_EQ(r.status, 0) << r.err;
    // Read as code 2 the same word becomes the float 97.
    EXPECT_EQ(f32(r.out, 256 + 240), 97.0f);
}

TEST(SuModulesSegyread, BadInputsAndParameters) {
    struct Case { std::vector<std::string> args; std::string tape; std::string message; };
    std::string zeroNs = segyFile(1, 4, 1, true);
    // Zeroes both bytes of hns in the binary header.
    zeroNs[3200 + sumod::kBinHns] = zeroNs[3200 + sumod::kBinHns + 1] = 0;
    const Case cases[] = {
        {{"tape=in.sgy"}, "", "segyread: no input: the SEG-Y file is empty\n"},
        {{"tape=in.sgy"}, std::string(3000, 'x'),
         "segyread: the SEG-Y file ends inside its reel header (3000 of 3600 bytes)\n"},
        {{"tape=in.sgy"}, zeroNs, "segyread: the binary header has 0 samples per trace (give ns=)\n"},
        {{"tape=missing.sgy"}, "", "segyread: cannot open tape=missing.sgy: No such file or directory\n"},
        {{"tape=in.sgy", "ns=-6141"}, zeroNs, "segyread: ns=-6141 must be 1 to 65535\n"},
        {{"tape=in.sgy", "trmin=0"}, zeroNs, "segyread: trmin=0 must be at least 1\n"},
        {{"tape=in.sgy", "trmin=5", "trmax=4"}, zeroNs, "segyread: trmax=4 is below trmin=5\n"},
        {{"tape=in.sgy", "endain=1"}, zeroNs,
         "segyread: unknown parameter 'endain' (did you mean 'endian'?)\n"},
    };
    for (const Case& c : cases) {
        const MemoryRun r = runInMemory(sumod::kSegyread, c.args, "", {{"in.sgy", c.tape}});
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.err, c.message);
        EXPECT_TRUE(r.out.empty()) << c.message;
    }

    // A header file that cannot be written stops the run before any trace.
    Folder dir;
    // The header file's folder does not exist, so the run must stop with no trace output.
    const Result r = runModule(dir, "segyread",
                               {"tape=" + testDataPath(kSegyio + "small.sgy"),
                                "hfile=" + dir.path("no/such/folder/header")},
                               "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segyread: hfile=" + dir.path("no/such/folder/header").toStdString() +
                         ": cannot be written (No such file or directory); no file was created.\n");
    EXPECT_TRUE(r.out.empty());
}

TEST(SuModulesQuickflip, EqualsSegyreadAndSegycleanFromBothFolders) {
    Folder dir;
    const QString sgy = testDataPath(kSegyio + "multiformats/Format1msb.sgy");
    // Both paths must be executables that resolve to the same quickflip file.
    for (const char* path : {"rask/quickflip", "bin/rask/quickflip"}) {
        const QFileInfo info(kBin + "/" + path);
        EXPECT_TRUE(info.isExecutable()) << path;
        EXPECT_EQ(info.canonicalFilePath(), QFileInfo(kBin + "/quickflip").canonicalFilePath());
    }
    // quickflip reads the SEG-Y file on stdin; its output must equal segyread with conv=1 followed
    // by segyclean.
    const std::string sh = "'" + kBin.toStdString() + "/rask/quickflip' <'" + sgy.toStdString() +
                           "' >q.su\n"
                           "segyread tape='" + sgy.toStdString() +
                           "' endian=0 conv=1 | segyclean >s.su\n";
    const Result r = runScript(dir, sh);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string q = dir.read("q.su");
    // 414 traces of 240 + 4*75 = 540 bytes.
    EXPECT_EQ(q.size(), 414u * 540);
    EXPECT_TRUE(q == dir.read("s.su"));

    // A little-endian file has a code quickflip cannot read.
    dir.write("lsb.sgy", testData(kSegyio + "multiformats/Format1lsb.sgy"));
    const Result bad = runModule(dir, "quickflip", {}, "lsb.sgy");
    EXPECT_EQ(bad.status, 1);
    // The little-endian code 1 is stored as 01 00; read big-endian that is 0x0100 = 256.
    EXPECT_EQ(bad.err.rfind("quickflip: sample format 256 is not supported", 0), 0u) << bad.err;
    EXPECT_TRUE(bad.out.empty());
}
