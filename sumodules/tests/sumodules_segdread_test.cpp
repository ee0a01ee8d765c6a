// segdread on the SU demo's SEG-D record and on records of our own writer, in every
// sample code it reads.
#include "sumodules/modules/Modules.h"
#include "sumodules/tests/SuProcessKit.h"
#include "sumodules/tests/SuTestKit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace sutest;

namespace {

const std::string kStomp = "JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segdread/3stomp_test.segd";

// A SEG-D record of our own: general headers 1 and 2, one scan type with a seismic
// channel set (start 10 ms, end 16 ms) and an auxiliary one of one channel,
// extended and external blocks, and traces with one header extension giving ns.
struct SegdRecord {
    int format = 8036;     // as BCD digits
    int fileNumber = 7;    // 4 BCD digits, or 0xffff for "in general header 2"
    int extendedFileNumber = 123456;
    int baseScan = 16;     // 1/16 ms: 1 ms
    int ns = 4;            // in extension 1; 0: none, from the set's times
    bool extension = true;
    std::vector<std::vector<std::uint32_t>> words;  // per seismic trace, raw samples
    std::vector<std::vector<int>> exponents;        // 8015 only, per trace per sample

    // `digits` BCD digits from byte `at` on.
    static void bcd(std::string& f, std::size_t at, int v, int digits) {
        for (int i = digits - 1; i >= 0; --i, v /= 10) {
            const std::size_t nibble = at * 2 + static_cast<std::size_t>(i);
            auto& byte = reinterpret_cast<unsigned char&>(f[nibble / 2]);
            byte = static_cast<unsigned char>(nibble % 2 == 0 ? (byte & 0x0f) | (v % 10) << 4
                                                             : (byte & 0xf0) | v % 10);
        }
    }
    static void put(std::string& f, std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f[at + i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
    }

    std::string bytes() const {
        std::string f(64, '\0');
        if (fileNumber == 0xffff) f[0] = f[1] = '\xff';
        else bcd(f, 0, fileNumber, 4);
        bcd(f, 2, format, 4);
        bcd(f, 10, 3, 2);               // year 2003
        f[11] = 0x11;                   // one more general header block; day 1..
        f[12] = 0x26;                   // ..26
        bcd(f, 13, 11, 2);
        bcd(f, 14, 38, 2);
        bcd(f, 15, 35, 2);
        f[22] = static_cast<char>(baseScan);
        bcd(f, 27, 1, 2);               // scan types
        bcd(f, 28, 2, 2);               // channel sets per scan type
        bcd(f, 29, 0, 2);               // skew blocks
        bcd(f, 30, 1, 2);               // extended header blocks
        bcd(f, 31, 2, 2);               // external header blocks
        put(f, 32, static_cast<std::uint32_t>(extendedFileNumber), 3);
        f[32 + 10] = 2;                 // revision 2.0
        f[32 + 18] = 2;
        const int traces = static_cast<int>(words.size());
        for (int set = 1; set <= 2; ++set) {
            std::string d(32, '\0');
            bcd(d, 0, 1, 2);
            bcd(d, 1, set, 2);
            put(d, 2, 5, 2);            // 10 ms
            put(d, 4, 8, 2);            // 16 ms
            bcd(d, 8, set == 1 ? traces : 1, 4);
            d[10] = static_cast<char>(set == 1 ? 0x10 : 0x90);  // seismic, auxiliary
            f += d;
        }
        f += std::string(3 * 32, '\x5a');  // extended and external blocks
        auto trace = [&](int set, int number, const std::vector<std::uint32_t>& w,
                         const std::vector<int>* exps) {
            std::string t(20, '\0');
            bcd(t, 0, 7, 4);
            bcd(t, 2, 1, 2);
            bcd(t, 3, set, 2);
            bcd(t, 4, number, 4);
            t[9] = extension ? 1 : 0;
            if (extension) {
                std::string e(32, '\0');
                put(e, 7, static_cast<std::uint32_t>(ns), 3);
                t += e;
            }
            const std::size_t n = w.size();
            if (format == 8015) {
                for (std::size_t g = 0; g < (n + 3) / 4; ++g) {
                    std::string group(10, '\0');
                    for (std::size_t k = 0; k < 4 && g * 4 + k < n; ++k) {
                        const int e = (*exps)[g * 4 + k];
                        group[k / 2] = static_cast<char>(group[k / 2] | (k % 2 == 0 ? e << 4 : e));
                        put(group, 2 + 2 * k, w[g * 4 + k], 2);
                    }
                    t += group;
                }
            } else {
                const int width = format == 8036 ? 3 : 4;
                for (std::uint32_t v : w) {
                    std::string s(static_cast<std::size_t>(width), '\0');
                    put(s, 0, v, width);
                    t += s;
                }
            }
            return t;
        };
        for (int i = 0; i < traces; ++i)
            f += trace(1, i + 1, words[i], format == 8015 ? &exponents[i] : nullptr);
        const std::vector<std::uint32_t> aux(words.empty() ? 0 : words[0].size(), 0);
        const std::vector<int> auxExp(aux.size(), 0);
        f += trace(2, 1, aux, &auxExp);
        return f;
    }
};

std::vector<float> samplesOf(const std::string& su, int ns, int trace) {
    std::vector<float> s(static_cast<std::size_t>(ns));
    std::memcpy(s.data(), su.data() + trace * (240 + 4 * std::size_t(ns)) + 240, 4 * s.size());
    return s;
}

MemoryRun segdread(const std::string& record) {
    return runInMemory(sumod::kSegdread, {"tape=r.segd"}, "", {{"r.segd", record}});
}

}  // namespace

TEST(SuModulesSegdread, TheDemoRecord) {
    Folder dir;
    const Result r = runModule(dir, "segdread", {"tape=" + testDataPath(kStomp), "use_stdio=1"}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 6u * (240 + 4 * 4001));
    const std::string segd = testData(kStomp);
    for (int t = 0; t < 6; ++t) {
        const std::string h = traceAt(r.out, 4001, t);
        std::string expected(240, '\0');
        const std::int32_t fldr = 1, tracf = t + 1;
        std::memcpy(&expected[FLDR], &fldr, 4);
        std::memcpy(&expected[TRACF], &tracf, 4);
        const std::int16_t words[] = {1, 2003, 126, 11, 38, 35};
        std::memcpy(&expected[TRID], &words[0], 2);
        for (int k = 0; k < 5; ++k) std::memcpy(&expected[YEAR + 2 * k], &words[1 + k], 2);
        const std::uint16_t ns = 4001, dt = 1000;
        std::memcpy(&expected[NS], &ns, 2);
        std::memcpy(&expected[DT], &dt, 2);
        EXPECT_TRUE(h.substr(0, 240) == expected) << "trace " << t;
        // The file's floats: trace t's samples follow its 20 + 7 * 32 header bytes.
        const std::size_t at = 2656 + t * (244 + 16004) + 244;
        for (int j = 0; j < 4001; j += 400) {
            std::uint32_t w;
            std::memcpy(&w, segd.data() + at + 4 * j, 4);
            ASSERT_EQ(f32(h, 240 + 4 * j), std::bit_cast<float>(__builtin_bswap32(w))) << t << " " << j;
        }
    }
}

TEST(SuModulesSegdread, OwnRecordsInEveryCode) {
    struct Case {
        int format;
        std::vector<std::uint32_t> words;
        std::vector<int> exponents;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {8036, {0x800000, 0x7fffff, 0xffffff, 0x000001}, {}, {-8388608.0f, 8388607.0f, -1.0f, 1.0f}},
        {8038, {0x80000000u, 0x7fffffffu, 0xfffffffeu, 1000}, {},
         {-2147483648.0f, 2147483648.0f, -2.0f, 1000.0f}},
        {8058, {0xc4d215e8u, 0x3f800000u, 0x80000000u, 0x7f800000u}, {},
         {std::bit_cast<float>(0xc4d215e8u), 1.0f, -0.0f, INFINITY}},
        // One's complement words times 2^(exponent - 15): 0xfffe is -1, 0x8000 -32767.
        {8015, {0x4000, 0xfffe, 0x8000, 0x7fff, 0x0001}, {15, 15, 0, 3, 15},
         {16384.0f, -1.0f, -32767.0f / 32768.0f, 32767.0f / 4096.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SegdRecord rec;
        rec.format = c.format;
        rec.ns = static_cast<int>(c.words.size());
        rec.words = {c.words, c.words};
        rec.exponents = {c.exponents, c.exponents};
        const MemoryRun r = segdread(rec.bytes());
        ASSERT_EQ(r.status, 0) << c.format << ": " << r.err;
        const int ns = rec.ns;
        ASSERT_EQ(r.out.size(), 2 * (240 + 4 * std::size_t(ns))) << c.format;  // no auxiliary trace
        EXPECT_EQ(samplesOf(r.out, ns, 1), c.expected) << c.format;
        EXPECT_EQ(i32(r.out, FLDR), 7);
        EXPECT_EQ(wordOfEach(r.out, ns, TRACF), (std::vector<std::int32_t>{1, 2}));
        EXPECT_EQ(i16(r.out, DELRT), 10);
        EXPECT_EQ(u16(r.out, DT), 1000);
        EXPECT_EQ(i32(r.out, TRACL), 0);
    }

    // ns from the channel set's times (10 to 16 ms at 1 ms: 7 samples); the file number
    // from general header 2; two records in one file; dt in 1/16 ms.
    SegdRecord rec;
    rec.extension = false;
    rec.ns = 0;
    rec.fileNumber = 0xffff;
    rec.baseScan = 8;  // 0.5 ms: 13 samples
    rec.words = {std::vector<std::uint32_t>(13, 5)};
    MemoryRun r = segdread(rec.bytes() + rec.bytes());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.out.size(), 2 * (240 + 4 * 13u));
    EXPECT_EQ(u16(r.out, NS), 13);
    EXPECT_EQ(u16(r.out, DT), 500);
    EXPECT_EQ(wordOfEach(r.out, 13, FLDR), (std::vector<std::int32_t>{123456, 123456}));
}

TEST(SuModulesSegdread, UnsupportedCodesAndCutRecords) {
    SegdRecord rec;
    rec.words = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    rec.format = 8048;
    MemoryRun r = segdread(rec.bytes());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segdread: SEG-D format 8048 not supported\n");
    EXPECT_TRUE(r.out.empty());

    rec.format = 8036;
    const std::string whole = rec.bytes();
    // Cut inside the second trace's samples: the first trace, then the message.
    r = segdread(whole.substr(0, whole.size() - 20 - 32 - 12 - 5));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segdread: record 1 is cut short inside trace 2's samples: 7 of 12 bytes "
                     "(truncated file)\n");
    EXPECT_EQ(r.out.size(), 256u + 1);
    r = segdread(whole.substr(0, 100));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segdread: record 1 is cut short inside a channel set descriptor: 4 of 32 "
                     "bytes (truncated file)\n");
    EXPECT_TRUE(r.out.empty());
    std::string notBcd = whole;
    notBcd[10] = '\x3a';
    r = segdread(notBcd);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "segdread: record 1 is not a SEG-D record: the year is not a BCD number\n");
    r = segdread("");
    EXPECT_EQ(r.err, "segdread: no input: the SEG-D file is empty\n");
}

TEST(SuModulesSegdread, OtherFilesAreNotSegdRecords) {
    // Real SEG-Y and SU files, and a record with an impossible time of day: named as
    // not SEG-D, not as an unsupported sample code.
    SegdRecord rec;
    rec.words = {{1, 2, 3, 4}};
    std::string late = rec.bytes();
    late[13] = 0x25;  // hour 25
    struct Case { std::string file; std::string message; };
    const Case cases[] = {
        {testData("JohnWStockwellJr__SeisUnix/src/demos/Reading_Data/Segy_read_write/junk.sgy"),
         "segdread: record 1 is not a SEG-D record: the file number is not a BCD number\n"},
        {testData("equinor__segyio/test-data/small.sgy"),
         "segdread: record 1 is not a SEG-D record: the file number is not a BCD number\n"},
        {testData("JohnWStockwellJr__SeisUnix/src/su/tutorial/data.su"),
         "segdread: record 1 is not a SEG-D record: the sample code is 0000\n"},
        {late, "segdread: record 1 is not a SEG-D record: the time of recording reads day 126, "
               "25:38:35\n"},
    };
    for (const Case& c : cases) {
        const MemoryRun r = segdread(c.file);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.message);
        EXPECT_TRUE(r.out.empty());
    }
}
