// Whole records through convertRecord: the trace headers written, the messages,
// the exit statuses, and records that are refused or cut.
#include "quellmar/Bison2Decoder.h"
#include "quellmar/tests/Bison2Writer.h"
#include "sumodules/lib/HeaderWords.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quellmar;

namespace {

class StringSink final : public TraceSink {
public:
    void write(const unsigned char* header, const unsigned char* samples,
               std::size_t sampleBytes) override {
        out.append(reinterpret_cast<const char*>(header), 240);
        out.append(reinterpret_cast<const char*>(samples), sampleBytes);
        ++traces;
    }
    std::string out;
    int traces = 0;
};

struct Converted {
    int status;
    std::string out;
    std::string messages;
};

Converted convert(const std::string& record, bool swapped = false) {
    MemorySource in(record.data(), record.size());
    StringSink sink;
    std::ostringstream messages;
    const int status = convertRecord(in, sink, messages, swapped);
    return {status, sink.out, messages.str()};
}

const unsigned char* at(const std::string& b, std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(b.data()) + offset;
}
std::int32_t i32(const std::string& b, std::size_t offset) { return sumod::getI32(at(b, offset)); }
std::int16_t i16(const std::string& b, std::size_t offset) { return sumod::getI16(at(b, offset)); }
float f32(const std::string& b, std::size_t offset) { return std::bit_cast<float>(i32(b, offset)); }

RecordDescription record(char format, int channels, int ns) {
    RecordDescription r;
    r.format = format;
    r.ns = ns;
    for (int k = 1; k <= channels; ++k) {
        ChannelDescription c;
        for (int j = 0; j < ns; ++j) c.samples.push_back(patternSample(format, k, j));
        r.channels.push_back(c);
    }
    return r;
}

std::vector<float> samplesOf(const std::string& out, int trace, int ns) {
    std::vector<float> s(ns);
    const std::size_t at = static_cast<std::size_t>(trace - 1) * (240 + 4 * ns) + 240;
    for (int j = 0; j < ns; ++j) s[j] = f32(out, at + 4 * j);
    return s;
}

std::vector<float> expected(const RecordDescription& r, int k) {
    std::vector<float> s;
    for (std::int64_t v : r.channels[k - 1].samples) s.push_back(static_cast<float>(v));
    return s;
}

}  // namespace

// Three "W" channels, ns 10, stacked counts 1, 2 and 4, record REC42.
TEST(QuellmarConvert, HeaderWordsOfEveryTrace) {
    RecordDescription r = record('W', 3, 10);
    r.recordName = "REC42";
    r.channels[0].stacked = "1";
    r.channels[1].stacked = "2";
    r.channels[2].stacked = "4";
    r.delay = -35;
    r.offset = 123456789;
    r.rate = "0.7";
    const Converted run = convert(writeBison2(r));
    ASSERT_EQ(run.status, kConverted) << run.messages;
    ASSERT_EQ(run.out.size(), 3u * 280u);
    const std::set<std::size_t> listed = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                          16, 17, 18, 19, 32, 33, 34, 35, 36, 37, 38, 39, 88, 89,
                                          104, 105, 114, 115, 116, 117, 166, 167};
    for (int k = 1; k <= 3; ++k) {
        const std::size_t h = static_cast<std::size_t>(k - 1) * 280;
        EXPECT_EQ(i32(run.out, h + 0), 1);            // tracl
        EXPECT_EQ(i32(run.out, h + 4), k);            // tracr
        EXPECT_EQ(i32(run.out, h + 8), 42);           // fldr
        EXPECT_EQ(i32(run.out, h + 12), k);           // tracf
        EXPECT_EQ(i32(run.out, h + 16), 0);           // ep
        EXPECT_EQ(i16(run.out, h + 32), 1);           // nhs
        EXPECT_EQ(i16(run.out, h + 34), 4);           // duse: the last channel's count
        EXPECT_EQ(i32(run.out, h + 36), 123456789);   // offset
        EXPECT_EQ(i16(run.out, h + 88), 1);           // counit
        EXPECT_EQ(i16(run.out, h + 104), -35);        // laga
        EXPECT_EQ(i16(run.out, h + 114), 10);         // ns
        EXPECT_EQ(i16(run.out, h + 116), 699);        // dt
        EXPECT_EQ(i16(run.out, h + 166), 1);          // timbas
        for (std::size_t b = 0; b < 240; ++b)
            if (!listed.count(b)) EXPECT_EQ(run.out[h + b], 0) << "trace " << k << " byte " << b;
        EXPECT_EQ(samplesOf(run.out, k, 10), expected(r, k)) << k;
    }
    EXPECT_NE(run.messages.find("Record name :REC42\n"), std::string::npos);
    EXPECT_NE(run.messages.find("Sample rate :0.700000 msec\nDelay :-35\n"
                                "Number of stacked traces :1\n"
                                "Number of stacked traces :2\n"
                                "Number of stacked traces :4\n"),
              std::string::npos)
        << run.messages;
    EXPECT_EQ(run.messages.find("quellmar:"), std::string::npos) << run.messages;
}

// Number fields as they may stand in a record: blanks before the digits, a
// letter behind them, nothing at all.
TEST(QuellmarConvert, NumberFieldTexts) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"  12", 12}, {"12A", 12}, {"", 0}, {"-7", -7}, {"    ", 0}};
    for (const auto& c : cases) {
        RecordDescription r = record('W', 1, 4);
        r.pad = ' ';
        r.delayText = c.text;
        r.offsetText = c.text;
        r.channels[0].stacked = c.text;
        const Converted run = convert(writeBison2(r));
        ASSERT_EQ(run.status, kConverted) << c.text << run.messages;
        EXPECT_EQ(i16(run.out, 104), c.value) << c.text;  // laga
        EXPECT_EQ(i32(run.out, 36), c.value) << c.text;   // offset
        EXPECT_EQ(i16(run.out, 34), c.value) << c.text;   // duse
    }
    RecordDescription r = record('W', 2, 3);
    r.channelsText = "  2";
    r.nsText = "3X";
    const Converted run = convert(writeBison2(r));
    ASSERT_EQ(run.status, kConverted) << run.messages;
    EXPECT_EQ(run.out.size(), 2u * (240 + 12));
}

// Records that still give every announced trace.
TEST(QuellmarConvert, EdgeRecordsThatConvert) {
    {   // ns 0: one bare header per channel, no sample bytes read.
        RecordDescription r = record('F', 3, 0);
        const Converted run = convert(writeBison2(r));
        EXPECT_EQ(run.status, kConverted) << run.messages;
        ASSERT_EQ(run.out.size(), 3u * 240u);
        EXPECT_EQ(i32(run.out, 2 * 240 + 4), 3);
        EXPECT_EQ(i16(run.out, 2 * 240 + 114), 0);
    }
    {   // F, ns 10: 30 bytes per channel, 10 samples written.
        RecordDescription r = record('F', 2, 10);
        const std::string bytes = writeBison2(r);
        EXPECT_EQ(bytes.size(), 538u + 2 * 48 + 2 + 2 * 30);
        const Converted run = convert(bytes);
        EXPECT_EQ(run.status, kConverted) << run.messages;
        ASSERT_EQ(run.out.size(), 2u * 280u);
        EXPECT_EQ(samplesOf(run.out, 1, 10), expected(r, 1));
        EXPECT_EQ(samplesOf(run.out, 2, 10), expected(r, 2));
    }
    {   // The largest record: 8192 samples.
        RecordDescription r = record('S', 2, 8192);
        const Converted run = convert(writeBison2(r));
        EXPECT_EQ(run.status, kConverted) << run.messages;
        ASSERT_EQ(run.out.size(), 2u * (240 + 4 * 8192));
        EXPECT_EQ(samplesOf(run.out, 2, 8192), expected(r, 2));
    }
}

// Another format letter: "Error" per channel, all samples 0, status 2.
TEST(QuellmarConvert, UnknownFormatLetterWritesZeros) {
    RecordDescription r = record('W', 3, 5);
    r.format = 'X';
    const Converted run = convert(writeBison2(r));
    EXPECT_EQ(run.status, kIncomplete);
    ASSERT_EQ(run.out.size(), 3u * (240 + 20));
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(samplesOf(run.out, k, 5), std::vector<float>(5, 0.0f));
    EXPECT_NE(run.messages.find("Number of stacked traces :1\nError\nError\nError\n"),
              std::string::npos)
        << run.messages;
    EXPECT_NE(run.messages.find("quellmar: data format \"0X\""), std::string::npos) << run.messages;
}

// Refused records: the summary (when the text header is whole), one message,
// nothing written, status 1.
TEST(QuellmarConvert, RefusedRecordsWriteNothing) {
    auto with = [](auto change) {
        RecordDescription r = record('W', 3, 10);
        change(r);
        return writeBison2(r);
    };
    const std::string whole = with([](RecordDescription&) {});
    const struct {
        const char* what;
        std::string record;
        const char* message;
    } cases[] = {
        {"0 channels", with([](RecordDescription& r) { r.channels.clear(); }),
         "quellmar: the record has no channels (number of channels 0): nothing to convert\n"},
        {"-3 channels", with([](RecordDescription& r) { r.channelsText = "-3"; }),
         "quellmar: the record has no channels (number of channels -3)"},
        {"ns 9000", with([](RecordDescription& r) { r.nsText = "9000"; }),
         "quellmar: 9000 samples per channel: the converter takes 0 to 8192\n"},
        {"ns 70000", with([](RecordDescription& r) { r.nsText = "70000"; }),
         "quellmar: 70000 samples per channel"},
        {"ns -1", with([](RecordDescription& r) { r.nsText = "-1"; }),
         "quellmar: -1 samples per channel"},
        {"rate 40", with([](RecordDescription& r) { r.rate = "40"; }),
         "quellmar: sample rate \"40\" ms: the sample interval must be 1 to 32767 microseconds\n"},
        {"rate 0", with([](RecordDescription& r) { r.rate = "0"; }), "sample rate \"0\" ms"},
        {"rate -1", with([](RecordDescription& r) { r.rate = "-1"; }), "sample rate \"-1\" ms"},
        {"rate x", with([](RecordDescription& r) { r.rate = "x"; }), "sample rate \"x\" ms"},
        {"empty", "", "quellmar: no input: standard input is empty\n"},
        {"text header cut", whole.substr(0, 500),
         "quellmar: the record is cut inside its text header of 538 bytes (500 bytes read): "
         "nothing converted\n"},
        {"channel header cut", whole.substr(0, 538 + 48 + 20),
         "quellmar: the record is cut inside the header of channel 2 (606 bytes read): "
         "nothing converted\n"},
        {"gap cut", whole.substr(0, 538 + 3 * 48 + 1),
         "quellmar: the record is cut before its samples (683 bytes read): nothing converted\n"},
    };
    for (const auto& c : cases) {
        const Converted run = convert(c.record);
        EXPECT_EQ(run.status, kRefused) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        EXPECT_NE(run.messages.find(c.message), std::string::npos) << c.what << ":\n" << run.messages;
        if (c.record.size() >= kTextHeaderBytes)
            EXPECT_EQ(run.messages.rfind("Job number :JOB1\n", 0), 0u) << c.what;
    }
}

// Cut inside the samples: every announced trace, zeros from the cut on, the
// channel and sample named, status 2.
TEST(QuellmarConvert, CutInsideTheSamples) {
    const struct {
        char format;
        std::size_t keep;  // sample bytes kept
        int sample;        // first sample lost in channel 2
    } cases[] = {{'W', 20 + 11, 6}, {'S', 40 + 8, 3}, {'F', 30 + 25, 9}, {'F', 30, 1}};
    for (const auto& c : cases) {
        const RecordDescription r = record(c.format, 3, 10);
        const std::string bytes = writeBison2(r);
        const std::size_t head = 538 + 3 * 48 + 2;
        const Converted run = convert(bytes.substr(0, head + c.keep));
        EXPECT_EQ(run.status, kIncomplete) << c.format;
        ASSERT_EQ(run.out.size(), 3u * 280u) << c.format;
        EXPECT_EQ(samplesOf(run.out, 1, 10), expected(r, 1)) << c.format;
        std::vector<float> two = expected(r, 2);
        std::fill(two.begin() + (c.sample - 1), two.end(), 0.0f);
        EXPECT_EQ(samplesOf(run.out, 2, 10), two) << c.format;
        EXPECT_EQ(samplesOf(run.out, 3, 10), std::vector<float>(10, 0.0f)) << c.format;
        EXPECT_EQ(i32(run.out, 2 * 280 + 4), 3);
        const std::string message = "quellmar: the record is cut inside the samples of channel 2 at sample " +
                                    std::to_string(c.sample) + " of 10 (" +
                                    std::to_string(head + c.keep) +
                                    " bytes read): the samples from there on are written as 0\n";
        EXPECT_NE(run.messages.find(message), std::string::npos) << c.format << ":\n" << run.messages;
    }
}

// Read big-endian, the same values come back from a big-endian record; read
// little-endian, they do not.
TEST(QuellmarConvert, SwappedRecords) {
    for (char format : {'W', 'S', 'F'}) {
        RecordDescription r = record(format, 2, 9);
        r.bigEndian = true;
        const std::string bytes = writeBison2(r);
        const Converted swapped = convert(bytes, true);
        ASSERT_EQ(swapped.status, kConverted) << format;
        EXPECT_EQ(samplesOf(swapped.out, 2, 9), expected(r, 2)) << format;
        const Converted plain = convert(bytes, false);
        EXPECT_NE(samplesOf(plain.out, 2, 9), expected(r, 2)) << format;
    }
}
