// The modules' shared code: header word table and parameter parsing.
#include "sumodules/lib/HeaderWords.h"
#include "sumodules/lib/ModuleError.h"
#include "sumodules/lib/Params.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace sumod;

namespace {

int sizeOf(WordType t) {
    return (t == WordType::Int32 || t == WordType::Float32) ? 4 : 2;
}

Params paramsOf(std::vector<std::string> words, bool bare = false) {
    std::vector<char*> argv{const_cast<char*>("module")};
    static std::vector<std::string> keep;
    keep = std::move(words);
    for (std::string& w : keep) argv.push_back(w.data());
    return Params(static_cast<int>(argv.size()), argv.data(), bare);
}

std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ModuleError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(SuModulesHeaderWords, TableCoversThePublishedHeaderWithoutGaps) {
    const auto& words = headerWords();
    ASSERT_EQ(words.size(), 80u);  // 71 SEG-Y words + d1 ... shortpad
    int next = 0;
    for (const HeaderWord& w : words) {
        EXPECT_EQ(w.byte, next) << w.name;
        next = w.byte + sizeOf(w.type);
    }
    EXPECT_EQ(next, 212);  // the spare area follows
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
    EXPECT_EQ(errorOf([] { headerWord("tracff"); }),
              "unknown header word 'tracff' (did you mean 'tracf'?)");
    EXPECT_EQ(errorOf([] { headerWord("zzzzzzzz"); }), "unknown header word 'zzzzzzzz'");
}

TEST(SuModulesHeaderWords, ValuesAreStoredInTheWordsTypeOrRefused) {
    unsigned char h[kHeaderBytes] = {};
    setWord(h, headerWord("delrt"), -12.9);
    EXPECT_EQ(getWord(h, headerWord("delrt")), -12);  // cut toward zero
    setWord(h, headerWord("dt"), 65535);
    EXPECT_EQ(h[116], 0xff);
    EXPECT_EQ(h[117], 0xff);
    setWord(h, headerWord("d1"), 0.5);
    EXPECT_EQ(getWord(h, headerWord("d1")), 0.5);
    setWord(h, headerWord("tracl"), -2);
    EXPECT_EQ(getI32(h), -2);
    EXPECT_EQ(errorOf([&] { setWord(h, headerWord("duse"), 40000); }),
              "value 40000 does not fit header word duse (16-bit integer)");
    EXPECT_NE(errorOf([&] { setWord(h, headerWord("ns"), -1); }), "(no error)");
}

TEST(SuModulesParams, ConventionsOfKeyValueWords) {
    // As the suite's batch lines write them: "trmin= 1" is an empty trmin= and a bare 1.
    Params p = paramsOf({"max=3", "min=", "key=tracf", "max=5", "reject=1,2,+3", "tmin=.012",
                         "trmin=", "1", "dt=5E-04", "j=1.5", "trmax=", "9999"});
    p.checkKnown({"key", "min", "max", "reject", "tmin", "trmin", "trmax", "dt", "j"});
    EXPECT_FALSE(p.has("min"));  // an empty value counts as not given
    EXPECT_FALSE(p.has("trmin"));
    EXPECT_EQ(p.integer("trmin"), std::nullopt);
    EXPECT_EQ(p.warnings(), (std::vector<std::string>{
                                "ignoring '1' (parameters are key=value)",
                                "ignoring '9999' (parameters are key=value)"}));
    EXPECT_EQ(p.real("max"), 5.0);  // the later word wins
    EXPECT_EQ(p.text("key"), "tracf");
    EXPECT_EQ(p.reals("reject"), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(p.real("tmin"), 0.012);
    EXPECT_EQ(p.real("dt"), parseReal(".0005"));
    EXPECT_EQ(p.integer("j"), 1);  // an integer parameter drops its fraction
    EXPECT_TRUE(p.texts("accept").empty());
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
    for (const Case& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
}
