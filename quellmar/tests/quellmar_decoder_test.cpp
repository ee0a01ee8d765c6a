// The pieces of the Bison-2 decoder on byte buffers: number fields, byte swaps,
// text header fields and sample blocks.
#include "quellmar/Bison2Decoder.h"
#include "quellmar/tests/Bison2Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace quellmar;

namespace {

std::string le16(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        const auto u = static_cast<std::uint16_t>(v);
        out += static_cast<char>(u & 0xff);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

std::string be16(std::initializer_list<int> values) {
    std::string out = le16(values);
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
    return out;
}

const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

TEST(QuellmarNumberFields, IntegersAsTheStandardConversionReadsThem) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"12", 12},      {"  12", 12},   {"\t 12", 12},  {"12A", 12},   {"", 0},
        {"    ", 0},     {"A12", 0},     {"-7", -7},     {"+7", 7},     {"- 7", 0},
        {"--7", 0},      {"007", 7},     {"1 2", 1},     {"0.7", 0},
        {"9223372036854775807", kMax},   {"9223372036854775808", kMax},
        {"99999999999999999999999", kMax},                {"-9223372036854775808", kMin},
        {"-99999999999999999999999", kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << '"' << c.text << '"';
}

// The rate is a float; dt is that float times 1000 formed in double, cut toward
// zero, and must fit 1 .. 32767 microseconds.
TEST(QuellmarNumberFields, SampleRateToInterval) {
    const struct {
        const char* text;
        int dt;  // 0: refused
    } cases[] = {
        {"0.5", 500}, {"0.7", 699}, {"1", 1000},   {" 2", 2000},  {"1e-1", 100},
        {"0.25", 250}, {"32", 32000}, {"32.767", 32766}, {"0.001", 1},
        {"40", 0},    {"33", 0},    {"0", 0},      {"", 0},       {"-0.5", 0},
        {"0.0005", 0}, {"abc", 0},  {"nan", 0},    {"inf", 0},    {"1e99", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sampleInterval(static_cast<float>(parseNumber(c.text))), c.dt) << c.text;
}

TEST(QuellmarByteSwaps, ExchangeInPlace) {
    std::int16_t s = 0x1234;
    swap_short(&s);
    EXPECT_EQ(s, 0x3412);
    s = -2;  // ff fe
    swap_short(&s);
    EXPECT_EQ(static_cast<std::uint16_t>(s), 0xfeffu);
    std::int32_t i = 0x12345678;
    swap_int(&i);
    EXPECT_EQ(i, 0x78563412);
    i = static_cast<std::int32_t>(0x80000001u);
    swap_int(&i);
    EXPECT_EQ(static_cast<std::uint32_t>(i), 0x01000080u);
}

// Every field ends at the next zero byte; the decoder writes those zeros itself,
// so fields that fill their width do not run into the record's next bytes.
TEST(QuellmarTextHeader, FieldsEndWhereTheDecoderPutsZeros) {
    RecordDescription r;
    r.pad = ' ';
    r.job = "ABCDEFGHIJKL";          // every field full width: the filler '7' follows
    r.dateTime = "2401151230";
    r.manufacturer = "MAKER-08";
    r.recordName = "REC123456789";
    r.headerType = "HT";
    r.format = 'F';
    r.ns = 123456;                   // 6 digits
    r.rate = "0.25";
    r.channelsText = "-001";
    r.delayText = "-123";
    r.offsetText = std::string(79, ' ') + "9";
    std::string rec = writeBison2(r);
    rec.resize(kTextHeaderBytes);
    std::vector<unsigned char> b(rec.begin(), rec.end());
    const TextHeader h = readTextHeader(b.data());
    EXPECT_EQ(h.job, "ABCDEFGHIJKL");
    EXPECT_EQ(h.dateTime, "2401151230");
    EXPECT_EQ(h.manufacturer, "MAKER-08");
    EXPECT_EQ(h.recordName, "REC123456789");
    EXPECT_EQ(h.headerType, "HT");
    EXPECT_EQ(h.dataFormat, "0F");
    EXPECT_EQ(h.format, 'F');
    EXPECT_EQ(h.fldr, 123456789);
    EXPECT_EQ(h.channels, -1);
    EXPECT_EQ(h.nsValue, 123456);
    EXPECT_EQ(h.ns, static_cast<std::int16_t>(123456 & 0xffff));  // the low 16 bits
    EXPECT_FLOAT_EQ(h.rate, 0.25f);
    EXPECT_EQ(h.delay, -123);
    EXPECT_EQ(h.offset, 9);
    EXPECT_EQ(fieldText(b.data(), b.size(), 537), "7");  // an unused byte, no zero behind it
}

TEST(QuellmarTextHeader, SummaryLines) {
    RecordDescription r;
    r.job = "J7";
    r.dateTime = "0312241015";
    r.recordName = "REC42";
    r.ns = 10;
    r.rate = "0.5";
    r.delay = -20;
    r.channels.assign(3, ChannelDescription{"1", std::vector<std::int64_t>(10, 0), ""});
    std::string rec = writeBison2(r);
    const TextHeader h = readTextHeader(reinterpret_cast<unsigned char*>(rec.data()));
    EXPECT_EQ(summaryText(h),
              "Job number :J7\n"
              "Date + time :0312241015\n"
              "Manufacturer code :BISON2\n"
              "Record name :REC42\n"
              "Header type :02\n"
              "Data format :0W\n"
              "Number of channels :3\n"
              "Samples :10\n"
              "Sample rate :0.500000 msec\n"
              "Delay :-20\n");
    EXPECT_EQ(refusal(h), "");
}

TEST(QuellmarChannelHeader, StackedCountUpToItsFieldEnd) {
    std::string h = "1234" + std::string(44, '5');
    EXPECT_EQ(readChannelHeader(reinterpret_cast<unsigned char*>(h.data())), "1234");
    EXPECT_EQ(h[4], '\0');
    EXPECT_EQ(h[46], '\0');
    EXPECT_EQ(h[45], '5');
    std::string g = std::string("4\0\0\0", 4) + std::string(44, 'x');
    EXPECT_EQ(readChannelHeader(reinterpret_cast<unsigned char*>(g.data())), "4");
}

// Four mantissas, then the exponent word; nibble k from bits 15-12 down belongs
// to mantissa k. ns 10 reads three groups and gives ten samples.
TEST(QuellmarSampleBlocks, FloatingGroups) {
    EXPECT_EQ(blockBytes('F', 10), 30u);
    EXPECT_EQ(blockBytes('F', 8), 20u);
    EXPECT_EQ(blockBytes('W', 10), 20u);
    EXPECT_EQ(blockBytes('S', 10), 40u);
    EXPECT_EQ(blockBytes('X', 10), 0u);
    EXPECT_EQ(blockBytes('w', 10), 0u);

    const std::string group = le16({3, -4, 5, 7, 0x1230});
    const std::string block = group + le16({1, 2, 3, 4, 0xf000}) + le16({-1, 9, 100, 100, 0x0f00});
    std::vector<float> out(12, 99.0f);
    ASSERT_EQ(decodeBlock('F', bytes(block), block.size(), 10, false, out.data()), 10);
    EXPECT_EQ(out, (std::vector<float>{6, -16, 40, 7, 32768, 2, 3, 4, -1, 9 * 32768.0f, 100, 100}));

    const std::string swapped = be16({3, -4, 5, 7, 0x1230});
    std::vector<float> four(4);
    ASSERT_EQ(decodeBlock('F', bytes(swapped), swapped.size(), 4, true, four.data()), 4);
    EXPECT_EQ(four, (std::vector<float>{6, -16, 40, 7}));

    // Extremes: -32768 × 2^15 and 32767 × 2^15 are exact floats.
    const std::string big = le16({-32768, 32767, 0, 1, 0xffff});
    ASSERT_EQ(decodeBlock('F', bytes(big), big.size(), 4, false, four.data()), 4);
    EXPECT_EQ(four, (std::vector<float>{-1073741824.0f, 1073709056.0f, 0, 32768}));
}

TEST(QuellmarSampleBlocks, ByteOrderOfIntegers) {
    std::vector<float> out(4);
    const std::string w = le16({-2, 300});
    EXPECT_EQ(decodeBlock('W', bytes(w), w.size(), 2, false, out.data()), 2);
    EXPECT_EQ(out[0], -2);
    EXPECT_EQ(out[1], 300);
    EXPECT_EQ(decodeBlock('W', bytes(w), w.size(), 2, true, out.data()), 2);
    EXPECT_EQ(out[0], static_cast<std::int16_t>(0xfeff));
    EXPECT_EQ(out[1], static_cast<std::int16_t>(0x2c01));

    const std::string s("\x01\x00\x00\x01\x01\x00\x00\x01", 8);  // 16777217 LE; 0x01000001 BE
    EXPECT_EQ(decodeBlock('S', bytes(s), s.size(), 2, false, out.data()), 2);
    EXPECT_EQ(out[0], 16777216.0f);  // 2^24 + 1 rounds to the nearest float
    EXPECT_EQ(decodeBlock('S', bytes(s), s.size(), 2, true, out.data()), 2);
    EXPECT_EQ(out[0], 16777216.0f);
}

// A block cut short: the whole samples before the cut, zeros after it. In an F
// group the exponent word comes last, so a cut group gives nothing.
TEST(QuellmarSampleBlocks, CutBlocksDecodeWhatIsWhole) {
    const struct {
        char format;
        std::size_t available;
        int decoded;
    } cases[] = {
        {'W', 20, 10}, {'W', 7, 3}, {'W', 0, 0}, {'S', 39, 9}, {'S', 4, 1},
        {'F', 30, 10}, {'F', 29, 8}, {'F', 20, 8}, {'F', 19, 4}, {'F', 9, 0},
        {'X', 30, 0},
    };
    // 40 bytes: three F groups, then more (the S case reads that far).
    const std::string block = le16({3, 3, 3, 3, 0, 3, 3, 3, 3, 0, 3, 3, 3, 3, 0, 3, 3, 3, 3, 3});
    for (const auto& c : cases) {
        std::vector<float> out(12, 5.0f);
        EXPECT_EQ(decodeBlock(c.format, bytes(block), c.available, 10, false, out.data()), c.decoded)
            << c.format << ' ' << c.available;
        for (int j = c.decoded; j < 10; ++j) EXPECT_EQ(out[j], 0.0f) << c.format << ' ' << j;
    }
}
