// The modules' shared code: header word table and parameter parsing.
#include "sumodules/lib/FilterLength.h"
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"
#include "sumodules/lib/SegyFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace sumod;

namespace {

int sizeOf(WordType t) {
    return (t == WordType::Int32 || t == WordType::Float32) ? 4 : 2;
}

Params paramsOf(const std::vector<std::string>& words, bool bare = false) {
    return Params(words, bare);
}

std::string errorOf(const std::function<void()>& f) {
    try {
        // Runs f and returns the message of a ModuleError it throws, or "(no error)" when it
        // returns normally; any other exception escapes and fails the test, so callers can compare
        // exact messages.
        f();
    } catch (const ModuleError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

// Walks the table in order and requires each word to start where the previous one ended, so a
// missing or resized entry shifts every later offset and fails at the first one.
TEST(SuModulesHeaderWords, TableCoversThePublishedHeaderWithoutGaps) {
    const auto& words = headerWords();
    ASSERT_EQ(words.size(), 80u);  // 71 SEG-Y words + d1 ... shortpad
    int next = 0;
    for (const HeaderWord& w : words) {
        EXPECT_EQ(w.byte, next) << w.name;
        // For example, tracl at byte 0 is Int32, so next becomes 4 and the following word must
        // start at byte 4.
        next = w.byte + sizeOf(w.type);
    }
    EXPECT_EQ(next, 212);  // the spare area follows
    // Checks chosen words by name lookup, from the first word through the last two before the
    // spare area.
    struct Spot { const char* name; int byte; WordType type; };
    const Spot spots[] = {
        {"tracl", 0, WordType::Int32},   {"tracf", 12, WordType::Int32},
        {"cdp", 20, WordType::Int32},    {"duse", 34, WordType::Int16},
        {"sdepth", 48, WordType::Int32}, {"scalel", 68, WordType::Int16},
        {"sx", 72, WordType::Int32},     {"delrt", 108, WordType::Int16},
        {"ns", 114, WordType::UInt16},   {"dt", 116, WordType::UInt16},
        {"otrav", 178, WordType::Int16}, {"d1", 180, WordType::Float32},
        {"unscale", 200, WordType::Float32}, {"ntr", 204, WordType::Int32},
        {"mark", 208, WordType::Int16},  {"shortpad", 210, WordType::Int16},
    };
    for (const Spot& s : spots) {
        const HeaderWord* w = findHeaderWord(s.name);
        ASSERT_NE(w, nullptr) << s.name;
        EXPECT_EQ(w->byte, s.byte) << s.name;
        EXPECT_EQ(w->type, s.type) << s.name;
    }
    // A near miss gets a suggestion in the message, while a name with nothing close gets the plain
    // message.
    EXPECT_EQ(errorOf([] { headerWord("tracff"); }),
              "unknown header word 'tracff' (did you mean 'tracf'?)");
    EXPECT_EQ(errorOf([] { headerWord("zzzzzzzz"); }), "unknown header word 'zzzzzzzz'");
}

TEST(SuModulesHeaderWords, ValuesAreStoredInTheWordsTypeOrRefused) {
    unsigned char h[kHeaderBytes] = {};
    // A real written into an integer word is truncated, so -12.9 reads back as -12, not -13.
    setWord(h, headerWord("delrt"), -12.9);
    EXPECT_EQ(getWord(h, headerWord("delrt")), -12);  // cut toward zero
    // 65535 fits the unsigned 16-bit dt word, so both of its bytes at offsets 116 and 117 become
    // 0xff.
    setWord(h, headerWord("dt"), 65535);
    EXPECT_EQ(h[116], 0xff);
    EXPECT_EQ(h[117], 0xff);
    setWord(h, headerWord("d1"), 0.5);
    EXPECT_EQ(getWord(h, headerWord("d1")), 0.5);
    // getI32 reads the first four bytes, which is tracl's slot, so the -2 written through setWord
    // must come back unchanged.
    setWord(h, headerWord("tracl"), -2);
    EXPECT_EQ(getI32(h), -2);
    // An out-of-range value raises a ModuleError naming the word and its width instead of
    // wrapping; for the unsigned ns, only the fact of an error is checked.
    EXPECT_EQ(errorOf([&] { setWord(h, headerWord("duse"), 40000); }),
              "value 40000 does not fit header word duse (16-bit integer)");
    EXPECT_NE(errorOf([&] { setWord(h, headerWord("ns"), -1); }), "(no error)");
}

TEST(SuModulesParams, ConventionsOfKeyValueWords) {
    // As the suite's batch lines write them: "trmin= 1" is an empty trmin= and a bare 1.
    Params p = paramsOf({"max=3", "min=", "key=tracf", "max=5", "reject=1,2,+3", "tmin=.012",
                         "trmin=", "1", "dt=5E-04", "j=1.5", "trmax=", "9999"});
    // checkKnown passes because every given key is listed; accept is never given, so reading it
    // later needs no entry here.
    p.checkKnown({"key", "min", "max", "reject", "tmin", "trmin", "trmax", "dt", "j"});
    EXPECT_FALSE(p.has("min"));  // an empty value counts as not given
    EXPECT_FALSE(p.has("trmin"));
    // An empty value yields no integer rather than zero, so a module can tell "trmin=" from
    // "trmin=0".
    EXPECT_EQ(p.integer("trmin"), std::nullopt);
    // Bare words become warnings, one per word in order of appearance, instead of errors.
    EXPECT_EQ(p.warnings(), (std::vector<std::string>{
                                "ignoring '1' (parameters are key=value)",
                                "ignoring '9999' (parameters are key=value)"}));
    EXPECT_EQ(p.real("max"), 5.0);  // the later word wins
    EXPECT_EQ(p.text("key"), "tracf");
    // A leading '+' is accepted inside a list, so "+3" gives 3.
    EXPECT_EQ(p.reals("reject"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(p.real("tmin"), 0.012);
    EXPECT_EQ(p.real("dt"), parseReal(".0005"));
    EXPECT_EQ(p.integer("j"), 1);  // an integer parameter drops its fraction
    EXPECT_TRUE(p.texts("accept").empty());
    // With bare set, words without '=' such as the key list "fldr tracf" are taken silently.
    EXPECT_TRUE(paramsOf({"fldr", "tracf"}, true).warnings().empty());

    struct Bad { std::vector<std::string> words; std::string message; };
    const Bad bad[] = {
        {{"min=abc"}, "min=abc is not a number"},
        {{"min=1x"}, "min=1x is not a number"},
        {{"ns=12a"}, "ns=12a is not a whole number"},
        {{"j=1e3"}, "j=1e3 is not a whole number"},
        {{"reject=1,,2"}, "reject=1,,2 has an empty list entry"},
        {{"min=1,2"}, "min= takes one value, not a list"},
        {{"tmax=1", "tmx=2"}, "unknown parameter 'tmx' (did you mean 'tmax'?)"},
        {{"=3"}, "parameter without a name: '=3'"},
    };
    // Each bad word list goes through the same sequence of checkKnown and then the readers, and
    // the first failure must give exactly the expected message; for example, "tmx" fails in
    // checkKnown before any value is parsed.
    for (const Bad& b : bad) {
        EXPECT_EQ(errorOf([&] {
                      Params q = paramsOf(b.words);
                      q.checkKnown({"min", "j", "ns", "reject", "tmax"});
                      q.real("min");
                      q.integer("j");
                      q.integer("ns");
                      q.reals("reject");
                  }),
                  b.message);
    }
}

TEST(SuModulesParams, WholeNumbersAreReadAsSeismicUnixReadsThem) {
    struct Case { const char* text; std::optional<std::int64_t> value; };
    const Case cases[] = {
        {"12", 12}, {"+7", 7}, {"-3", -3}, {"1.5", 1}, {"-2.7", -2}, {"2.", 2}, {".5", 0},
        {"-.5", 0}, {"9223372036854775807", INT64_MAX}, {"9223372036854775808", std::nullopt},
        {"1e3", std::nullopt}, {"12a", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt}, {"1.5.2", std::nullopt}, {"++1", std::nullopt},
        {"0x10", std::nullopt}, {" 1", std::nullopt},
    };
    // parseInteger takes an optional sign, digits and an optional fraction that is cut toward
    // zero, so "-2.7" gives -2 and "-.5" gives 0; an exponent, hex, a leading space, a lone sign
    // or point, or a value above INT64_MAX gives no value.
    for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
}

TEST(SuModulesSegyFormat, IbmFloatsBothWays) {
    struct Case { std::uint32_t ibm; float value; };
    const Case exact[] = {
        {0x00000000u, 0.0f}, {0x41100000u, 1.0f}, {0xC1100000u, -1.0f},
        {0xC276A000u, -118.625f}, {0x42640000u, 100.0f}, {0x40800000u, 0.5f},
        {0x3F100000u, 1.0f / 256},
        // Unnormalised fractions are still exact.
        {0x42010000u, 1.0f}, {0x43001000u, 1.0f},
        // Beyond IEEE's range: the largest float; below its normal range: 0.
        {0x7FFFFFFFu, 3.40282347e38f}, {0xFFFFFFFFu, -3.40282347e38f},
        {0x00100000u, 0.0f}, {0x21100000u, 0.0f},
        {0x60100000u, 0x1p124f}, {0x61100000u, 3.40282347e38f},
    };
    // On failure, each case prints its IBM word in hex.
    for (const Case& c : exact) EXPECT_EQ(ibmToFloat(c.ibm), c.value) << std::hex << c.ibm;
    EXPECT_EQ(ibmToFloat(0x20100000u), 0.0f);  // 16^-32 / 16 = 2^-132: below 2^-126

    // IEEE to IBM truncates the mantissa: 0.1 has 24 significant bits, IBM keeps 21.
    EXPECT_EQ(floatToIbm(1.0f), 0x41100000u);
    EXPECT_EQ(floatToIbm(-118.625f), 0xC276A000u);
    EXPECT_EQ(floatToIbm(0.1f), 0x40199999u);
    EXPECT_EQ(floatToIbm(0.0f), 0u);
    // Infinity saturates to the largest positive IBM word, while NaN and denormals both become 0.
    EXPECT_EQ(floatToIbm(std::numeric_limits<float>::infinity()), 0x7FFFFFFFu);
    EXPECT_EQ(floatToIbm(std::numeric_limits<float>::quiet_NaN()), 0u);
    EXPECT_EQ(floatToIbm(std::numeric_limits<float>::denorm_min()), 0u);
    // There and back loses at most the three low mantissa bits, never more.
    for (float v : {3.14159265f, -2.7e-30f, 6.02e23f, 2e-38f, 0.3f, -65535.5f}) {
        const float back = ibmToFloat(floatToIbm(v));
        // The bound is relative: for v near 6.02e23, back may differ by at most about 6.02e23 /
        // 2^21.
        EXPECT_LE(std::fabs(back - v), std::fabs(v) * 0x1p-21f) << v;
        EXPECT_LE(std::fabs(back), std::fabs(v)) << v;  // truncated toward zero
    }
}

// Writes all 256 byte values to a temporary file, pipes it through dd with conv=ascii and then
// conv=ebcdic, and compares every output byte with the matching table entry.
TEST(SuModulesSegyFormat, TextCardsAsPosixDdConvertsThem) {
    // The tables are dd's own: check them against dd where the machine has it.
    std::string all(256, '\0');
    for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
    // The same input file is rewritten for each direction.
    for (const auto& [conv, table] : {std::pair{"ascii", kEbcdicToAscii}, std::pair{"ebcdic", kAsciiToEbcdic}}) {
        const std::string in = ::testing::TempDir() + "all.bin";
        FILE* f = std::fopen(in.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(all.data(), 1, all.size(), f);
        std::fclose(f);
        const std::string cmd = std::string("dd if='") + in + "' conv=" + conv + " status=none 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        unsigned char got[256];
        const std::size_t n = std::fread(got, 1, 256, p);
        pclose(p);
        // GTEST_SKIP returns from the whole test, so when dd gives fewer than 256 bytes, the fixed
        // entries and card checks below are skipped as well.
        if (n != 256) GTEST_SKIP() << "no dd here";
        for (int i = 0; i < 256; ++i) EXPECT_EQ(table[i], got[i]) << conv << " " << i;
    }
    EXPECT_EQ(kEbcdicToAscii[0xC3], 'C');
    EXPECT_EQ(kEbcdicToAscii[0x40], ' ');
    EXPECT_EQ(kAsciiToEbcdic[static_cast<unsigned char>('1')], 0xF1);

    // Cards: trailing blanks dropped, a line end each; NUL bytes are kept.
    std::vector<unsigned char> text(3200, 0x40);
    // The buffer holds 40 cards of 80 EBCDIC blanks each, with a few bytes set by hand.
    text[0] = 0xC3;                 // C
    text[2] = 0xF1;                 // 1
    text[80 + 79] = 0x00;           // NUL at the end of card 2
    // Card 1 drops its 77 trailing blanks to become "C 1". Card 2 keeps all 79 blanks because its
    // last byte is NUL, not a blank, so its line is 80 characters plus a newline, 81 in all.
    const std::string ascii = textHeaderToAscii(text.data());
    EXPECT_EQ(ascii.substr(0, 4), "C 1\n");
    EXPECT_EQ(ascii.substr(4, 81), std::string(79, ' ') + std::string(1, '\0') + "\n");
    // 3200 bytes / 80 = 40 cards, each ending in one newline.
    EXPECT_EQ(std::count(ascii.begin(), ascii.end(), '\n'), 40);

    std::string cards;
    for (int i = 1; i <= 41; ++i) cards += "C" + std::to_string(i) + (i == 3 ? std::string(100, 'x') : "") + "\r\n";
    // Each line fills one 80-byte card, padded with blanks or cut at 80; a 41st line raises no
    // error and the result stays 3200 bytes.
    const std::vector<unsigned char> ebcdic = cardsToEbcdic(cards, "hfile=header");
    ASSERT_EQ(ebcdic.size(), 3200u);
    EXPECT_EQ(ebcdic[0], 0xC3);
    EXPECT_EQ(ebcdic[1], 0xF1);
    EXPECT_EQ(ebcdic[2], 0x40);     // padded with blanks, CR dropped
    // Card 3 starts at byte 160, and its byte 79 is still an 'x' because the line was longer than
    // 80.
    EXPECT_EQ(ebcdic[160 + 79], 0xA7);  // card 3 cut at 80: 'x'
    // The overflow of card 3 does not spill into the next card, so card 4 begins at 2 * 80 + 80 =
    // 240.
    EXPECT_EQ(ebcdic[240], 0xC3);   // card 4 starts on its own card
    // Fewer than 40 lines is refused; the message quotes the second argument and the card count.
    EXPECT_EQ(errorOf([] { cardsToEbcdic("C 1\nC 2\n", "hfile=header"); }),
              "hfile=header holds 2 card(s); a SEG-Y text header needs 40");
}

TEST(SuModulesFilterLength, EveryNsAsSeismicUnixMeasured) {
    // The measured table: first ns, last ns, length per run.
    std::ifstream tsv(SUITE_SOURCE_DIR "/testdata/reference/sufilter-fft-lengths.tsv");
    ASSERT_TRUE(tsv.good());
    std::string heading;
    std::getline(tsv, heading);
    // next is the ns the following run must start at, so runs must be contiguous from 1.
    std::size_t first = 0, last = 0, length = 0, next = 1, wrong = 0;
    while (tsv >> first >> last >> length) {
        ASSERT_EQ(first, next);
        for (std::size_t ns = first; ns <= last; ++ns)
            if (filterTransformLength(ns) != length && wrong++ < 5)
                ADD_FAILURE() << "ns " << ns << ": " << filterTransformLength(ns) << ", measured " << length;
        next = last + 1;
    }
    // The last run must end at ns 65535, so every ns from 1 to 65535 was checked.
    EXPECT_EQ(next, 65536u);
    EXPECT_EQ(wrong, 0u);
    // Fixed values independent of the file: 64 gives 70, 75 gives 80, and the limit is first
    // reached between 65520 and 65521.
    EXPECT_EQ(filterTransformLength(64), 70u);
    EXPECT_EQ(filterTransformLength(75), 80u);
    EXPECT_GE(filterTransformLength(65521), kFilterLengthLimit);
    EXPECT_LT(filterTransformLength(65520), kFilterLengthLimit);
}

