// The recorder decoders on small fixtures made from their layouts: what the
// pick proposes, the traces and header words they give, and the cross-checks
// with the raw decoder.

#include "RecordFixtures.h"
#include "conversion/recorders/decoders/SeismographDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rectest;
using rec::DecodeParams;
using rec::EntryPlace;
using rec::SampleType;
namespace su = suite::su;

namespace {


// Decodes and expects success.
Collect decoded(const rec::RecordDecoder& d, const QByteArray& bytes, const DecodeParams& p, EntryPlace at = {})
{
    // The sink gathers every trace the decoder hands over, and the result's own trace count must
    // equal what the sink received, so a decoder that counts traces it never delivered fails here.
    Collect sink;
    const rec::DecodeResult r = d.decode(bytes, p, at, sink);
    EXPECT_TRUE(r.ok()) << (r.error ? r.error->detail.toStdString() : std::string());
    EXPECT_EQ(r.traces, qint64(sink.traces.size()));
    return sink;
}

// Returns only the error. An empty optional means the decode succeeded, which lets tests use the
// result as a truth value, as the ES-1225 size checks do.
std::optional<rec::DecodeError> failureOf(const rec::RecordDecoder& d, const QByteArray& bytes, const DecodeParams& p)
{
    Collect sink;
    return d.decode(bytes, p, {}, sink).error;
}

} // namespace

// ---------------------------------------------------------------- text items

TEST(ConvRecTextItems, SeparatorsEmptyItemsAndTheNonNumberCount)
{
    // Items split at commas and line ends. The empty item between the two commas reads 0 and
    // counts as a non-number, while the blank line between the CR-LF pairs gives no item at all,
    // so the values are 1, 2, 0, 3, 4, 0 (for abc) and -55.
    rec::TextItems items("1, 2,,3\r\n\r\n 4 ,abc\n-5.5e1", rec::ItemSeparators::CommaLineEnd);
    std::vector<double> values;
    // nextNumber gives an empty optional once the text is used up, which ends the loop.
    while (const auto v = items.nextNumber())
        values.push_back(*v);
    EXPECT_EQ(values, (std::vector<double>{1, 2, 0, 3, 4, 0, -55}));
    EXPECT_EQ(items.nonNumbers(), 2);   // the empty item and "abc"

    // With blanks as separators the text splits at the space and the tab. Without them, the blanks
    // and the tab inside the first item are dropped, so "7 8", tab, "9" reads as one number, 789.
    rec::TextItems blanks("7 8\t9,10", rec::ItemSeparators::CommaBlankLineEnd);
    rec::TextItems noBlanks("7 8\t9,10", rec::ItemSeparators::CommaLineEnd);
    EXPECT_EQ(*blanks.nextNumber(), 7);
    EXPECT_EQ(*noBlanks.nextNumber(), 789);   // blanks inside a number are ignored
    EXPECT_EQ(*noBlanks.nextNumber(), 10);
    // After the last item there is no further value.
    EXPECT_FALSE(noBlanks.nextNumber());
}

TEST(ConvRecTextItems, LinesEndInLfOrCrLf)
{
    // Asking for up to 5 lines of a three-line text gives three, and the CR of the CR-LF ending is
    // not kept in the line.
    const auto l = rec::firstLines("a\r\nb\nc", 5);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], "a");
    EXPECT_EQ(l[1], "b");
    EXPECT_EQ(l[2], "c");
    // Positions count from 1 and include both ends: characters 2 to 3 of " 14:35" are "14". A
    // range running past the end keeps what exists, and one starting beyond the end is empty.
    EXPECT_EQ(rec::characters(" 14:35", 2, 3), "14");
    EXPECT_EQ(rec::characters("ab", 2, 4), "b");
    EXPECT_TRUE(rec::characters("ab", 5, 6).isEmpty());
}

// ---------------------------------------------------------------- ABEM

TEST(ConvRecAbem, ProposalsFromTheHeader)
{
    // Each row pairs a header code with the interval the pick should propose, or with no interval
    // and a problem; the code 3.4 proposes the same 200 as 3.
    struct Row {
        QByteArray code;
        std::optional<qint64> dt;
        bool problem;
    };
    const Row rows[] = {
        {"0", 24, false}, {"3", 200, false}, {"7", 5000, false}, {"3.4", 200, false},
        {"9", std::nullopt, true}, {"-1", std::nullopt, true}, {"rate", std::nullopt, true},
    };
    const rec::AbemDecoder d;
    for (const Row& row : rows) {
        // The channel and sample counts do not depend on the rate code, so every row checks them
        // too.
        const rec::Proposal p = d.probe(abemRecord(24, 1024, row.code));
        EXPECT_EQ(p.interval, row.dt) << row.code.constData();
        EXPECT_EQ(p.problems.isEmpty(), !row.problem) << row.code.constData();
        EXPECT_EQ(p.channels, 24);
        EXPECT_EQ(p.samples, 1024);   // (2048 + 24 * 2 * 1024 - 2048) / 24 / 2
    }
    // ns rounds halves to the even count: 2 channels, 2050 bytes of samples -> 512.5 -> 512
    QByteArray odd = abemRecord(2, 512);
    odd += QByteArray(2, '\0');
    EXPECT_EQ(d.probe(odd).samples, 512);
    // a header the pick cannot read is named
    const rec::Proposal cut = d.probe(abemRecord(24, 10).left(300));
    EXPECT_FALSE(cut.channels);
    EXPECT_TRUE(cut.problems.join(" ").contains("line 113"));
    EXPECT_FALSE(d.probe(abemRecord(24, 10, "3", 1, "none")).channels);
}

TEST(ConvRecAbem, ChannelsBecomeTracesWithTheSharedWords)
{
    const QByteArray record = abemRecord(3, 50, "3", 2);
    // EntryPlace{2, 1} puts the record second in the list: 2 becomes the Fldr of every trace, and
    // the channels are numbered into Tracf from 1.
    const Collect c = decoded(rec::AbemDecoder(), record, params(3, 50, 200), EntryPlace{2, 1});
    ASSERT_EQ(c.traces.size(), 3u);
    // All channels share the same header words except Tracf. Tracl is left 0, and ns and dt come
    // from the parameters, 50 and 200.
    for (int ch = 1; ch <= 3; ++ch) {
        const suite::SuTrace& t = c.traces[size_t(ch - 1)];
        EXPECT_EQ(t.int32At(su::Fldr), 2);
        EXPECT_EQ(t.int32At(su::Tracf), ch);
        EXPECT_EQ(t.int16At(su::Trid), 1);
        EXPECT_EQ(t.int16At(30), 1);
        EXPECT_EQ(t.int16At(su::Nhs), 1);
        EXPECT_EQ(t.int16At(su::Duse), 0);
        EXPECT_EQ(t.ns(), 50);
        EXPECT_EQ(t.dt(), 200);
        EXPECT_EQ(t.int32At(su::Tracl), 0);
        EXPECT_EQ(t.samples[7], float(pattern(ch, 7, 2)));
    }
    // Removing one byte makes the record shorter than 3 channels of 50 samples need. The result is
    // failure 62, whose text gives both the actual size and the needed one.
    const auto shortFile = failureOf(rec::AbemDecoder(), record.chopped(1), params(3, 50));
    ASSERT_TRUE(shortFile);
    EXPECT_EQ(shortFile->number, 62);
    EXPECT_TRUE(shortFile->detail.contains(QString::number(record.size() - 1)));
    EXPECT_TRUE(shortFile->detail.contains(QString::number(record.size())));
}

// ---------------------------------------------------------------- Ambrogeo

TEST(ConvRecAmbrogeo, ProposalsAndDateWords)
{
    const rec::AmbrogeoDecoder d;
    // All three proposals come from the header text; an interval given as 500 is proposed
    // unchanged.
    const rec::Proposal p = d.probe(ambrogeoRecord(12, 1000, "500", " 15 03 04  ", " 14:35"));
    EXPECT_EQ(p.channels, 12);
    EXPECT_EQ(p.samples, 1000);
    EXPECT_EQ(p.interval, 500);
    // A header announcing 0 samples is named as a problem.
    EXPECT_TRUE(d.probe(ambrogeoRecord(12, 0, "500", "", "")).problems.join(" ").contains("0 samples"));

    // day = (M - 1) * 30 + D per record: D characters 2-4, M 5-6 of line 5
    struct Row {
        QByteArray date, time;
        int year, day, hour, minute;
    };
    // In the first row, " 15 03 04  " has D = 15 and M = 3, so day = 2 * 30 + 15 = 75 and the year
    // is 2004. " 1  12 2023" gives day 11 * 30 + 1 = 331 and year 2000 + 2023 = 4023. An empty
    // date reads D = M = 0, so day = -30 and the year is 2000, and an empty time gives hour and
    // minute 0.
    const Row rows[] = {
        {" 15 03 04  ", " 14:35", 2004, 75, 14, 35},
        {" 1  12 2023", " 09:05", 4023, 331, 9, 5},
        {"", "", 2000, -30, 0, 0},
    };
    for (const Row& row : rows) {
        const Collect c = decoded(d, ambrogeoRecord(2, 3, "1", row.date, row.time), params(2, 3));
        ASSERT_EQ(c.traces.size(), 2u);
        const suite::SuTrace& t = c.traces[1];
        // Bytes 156 to 162 are the SU trace header's year, day of year, hour and minute words.
        EXPECT_EQ(t.int16At(156), row.year) << row.date.constData();
        EXPECT_EQ(t.int16At(158), row.day) << row.date.constData();
        EXPECT_EQ(t.int16At(160), row.hour);
        EXPECT_EQ(t.int16At(162), row.minute);
        EXPECT_EQ(t.int16At(su::Duse), 1);
        EXPECT_EQ(t.int32At(su::Tracf), 2);
    }
}

TEST(ConvRecAmbrogeo, TwentyFourValuesPerSampleTimeWhateverTheChannels)
{
    const rec::AmbrogeoDecoder d;
    // Each sample time holds 24 values even for 12 channels, so this record of 5 sample times
    // carries 120 values after its header.
    const QByteArray record = ambrogeoRecord(12, 5, "2", " 15 03 04  ", " 14:35");
    const Collect c = decoded(d, record, params(12, 5));
    ASSERT_EQ(c.traces.size(), 12u);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(c.traces[11].samples[size_t(s)], float(pattern(12, s)));

    // items that are no number read 0 and are counted
    const QByteArray words = ambrogeoRecord(2, 2, "2", "", "", [](int s, int k) {
        return s == 1 && k == 2 ? QByteArray("x") : QByteArray::number(k);
    });
    Collect sink;
    // Item 2 of sample time 1 is the letter x. It reads 0 and is counted, which gives channel 2
    // the samples 2 and 0.
    const rec::DecodeResult r = d.decode(words, params(2, 2), {}, sink);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.nonNumbers, 1);
    EXPECT_EQ(sink.traces[1].samples, (std::vector<float>{2, 0}));

    // more than 24 channels cannot be filled; a short file and a value beyond 16 bits are named
    EXPECT_EQ(failureOf(d, record, params(48, 5))->number, 5);
    // Six sample times need 6 * 24 = 144 values, but the record holds only 5 * 24 = 120, so the
    // decode fails with 62.
    const auto cut = failureOf(d, record, params(12, 6));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->number, 62);
    EXPECT_TRUE(cut->detail.contains("120 values after the header, 144 needed")) << cut->detail.toStdString();
    // Only one channel is converted, yet the 40000 in the third column still fails with 6, so
    // values outside the converted channels are range-checked as well.
    const QByteArray big = ambrogeoRecord(1, 1, "1", "", "", [](int, int k) { return QByteArray(k == 3 ? "40000" : "1"); });
    EXPECT_EQ(failureOf(d, big, params(1, 1))->number, 6);
}

// ---------------------------------------------------------------- Bison 5000

TEST(ConvRecBison, WordsPerChannelAndGain)
{
    // Words per channel are ns * 5 / 4 rounded to the nearest whole count, with ties going to the
    // even one.
    EXPECT_EQ(rec::Bison5000Decoder::wordsPerChannel(1000), 1250);
    EXPECT_EQ(rec::Bison5000Decoder::wordsPerChannel(1003), 1254);   // 1253.75
    EXPECT_EQ(rec::Bison5000Decoder::wordsPerChannel(1002), 1252);   // 1252.5 -> even
    EXPECT_EQ(rec::Bison5000Decoder::wordsPerChannel(1006), 1258);   // 1257.5 -> even

    // Every fifth word is taken out, so 20 words give 16 samples. Here the four samples before the
    // 0 come out doubled, while those before -5, -1 and -2 are unchanged.
    const qint16 words[] = {10, 20, 30, 40, -5, 1, 2, 3, 4, 0, 5, 6, 7, 8, -1, 9, 9, 9, 9, -2};
    EXPECT_EQ(rec::Bison5000Decoder::gainedSamples(words, 20),
              (std::vector<float>{10, 20, 30, 40, 2, 4, 6, 8, 5, 6, 7, 8, 9, 9, 9, 9}));
}

TEST(ConvRecBison, HeaderScanInTwoByteSteps)
{
    const rec::Bison5000Decoder d;
    const QByteArray record = bisonRecord(bisonHeader(12, 1000, "0.5"), {});
    const rec::Proposal p = d.probe(record);
    // With no sample words the whole record is header, so the header ends exactly at the file's
    // end.
    EXPECT_EQ(p.headerSize, record.size());
    EXPECT_EQ(p.channels, 12);
    EXPECT_EQ(p.samples, 1000);
    EXPECT_EQ(p.interval, 500);
    EXPECT_TRUE(p.problems.isEmpty());
    // The interval text accepts a decimal comma: 0,48 gives 480, just as 0.5 gives 500.
    EXPECT_EQ(d.probe(bisonRecord(bisonHeader(12, 1000, "0,48"), {})).interval, 480);

    // a 03 03 pair at an odd offset is not seen; the next one at an even offset ends the header
    QByteArray odd = bisonRecord(bisonHeader(1, 4, "1"), {});
    odd.chop(2);
    odd += "x\x03\x03" "a\x03\x03";
    EXPECT_EQ(d.probe(odd).headerSize, odd.size());
    // no pair at all: named, nothing proposed
    const rec::Proposal none = d.probe(QByteArray(100, 'a'));
    EXPECT_FALSE(none.headerSize);
    EXPECT_FALSE(none.channels);
    EXPECT_TRUE(none.problems.join(" ").contains("03 03"));
    // too few lines: the missing ones are named
    const rec::Proposal few = d.probe(bisonRecord(bisonHeader(1, 4, "1").mid(0, 16), {}));
    EXPECT_EQ(few.channels, 1);
    EXPECT_FALSE(few.interval);
    EXPECT_TRUE(few.problems.join(" ").contains("16 lines"));
}

TEST(ConvRecBison, EveryNsConverts)
{
    const rec::Bison5000Decoder d;
    // The counts include one whose word count is exact (1000), rounded ones (1001, 1003), ties
    // (1002, 1006) and a small one. Each trace must still come out with exactly ns samples even
    // though its block holds W words.
    for (int ns : {1000, 1001, 1002, 1003, 1006, 7}) {
        const qint64 W = rec::Bison5000Decoder::wordsPerChannel(ns);
        const QByteArray record = bisonRecord(bisonHeader(3, ns, "0.5"), {bisonWords(1, W), bisonWords(2, W), bisonWords(3, W)});
        // The header size comes from the probe because the decode parameters need it as the data
        // start.
        const qint64 H = *d.probe(record).headerSize;
        const Collect c = decoded(d, record, params(3, ns, 500, SampleType::Int16, H));
        ASSERT_EQ(c.traces.size(), 3u);
        ASSERT_EQ(c.traces[2].samples.size(), size_t(ns));
        EXPECT_EQ(c.traces[2].ns(), ns);
        EXPECT_EQ(c.traces[2].int16At(su::Duse), 1);
        for (int j : {0, 3, ns - 1})   // channel 3 starts at byte H + 2 * 2 * W
            EXPECT_EQ(c.traces[2].samples[size_t(j)], float(pattern(3, j))) << ns << " " << j;
        // One byte short of the last channel's block fails with 62 for every count.
        EXPECT_EQ(failureOf(d, record.chopped(1), params(3, ns, 500, SampleType::Int16, H))->number, 62);
    }
}

// ---------------------------------------------------------------- PASI

TEST(ConvRecPasi, ItemsRoundHalfToEvenAndWordsReadZero)
{
    // Items run channel after channel: the first three fill channel 1 and the next three fill
    // channel 2. 12.5, 13.5 and -2.5 round half to even to 12, 14 and -2, while abc and the empty
    // item read 0. The empty item before the line end is not counted, leaving 6 values and 2
    // non-numbers.
    const QByteArray record = "12.5,13.5,-2.5\r\n  abc, 7,,\n";
    Collect sink;
    // EntryPlace{4, 1} makes 4 the Fldr of both traces.
    const rec::DecodeResult r = rec::PasiDecoder().decode(record, params(2, 3), EntryPlace{4, 1}, sink);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.nonNumbers, 2);
    ASSERT_EQ(sink.traces.size(), 2u);
    EXPECT_EQ(sink.traces[0].samples, (std::vector<float>{12, 14, -2}));
    EXPECT_EQ(sink.traces[1].samples, (std::vector<float>{0, 7, 0}));
    EXPECT_EQ(sink.traces[1].int32At(su::Fldr), 4);
    EXPECT_EQ(sink.traces[1].int16At(su::Duse), 0);
    const auto cut = failureOf(rec::PasiDecoder(), record, params(2, 4));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->number, 62);
    EXPECT_TRUE(cut->detail.contains("6 values, 8 needed")) << cut->detail.toStdString();
    EXPECT_EQ(cut->detail, "6 values, 8 needed for 2 channels of 4 samples");
    // values left over after the layout's: the record is not the layout's
    const auto longer = failureOf(rec::PasiDecoder(), record, params(2, 2));
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->number, 62);
    EXPECT_EQ(longer->detail, "6 values, more than the 4 needed for 2 channels of 2 samples: the record does not fit "
                              "the layout");
}

// ---------------------------------------------------------------- McSEIS-3, Dolang

TEST(ConvRecMcSeis3, IntervalAtByte40)
{
    // The interval is the little-endian word at bytes 40 and 41; E8 03 reads as 1000. With only 41
    // bytes the word is incomplete and no interval is proposed.
    QByteArray b(64, '\0');
    b[40] = char(0xE8);
    b[41] = char(0x03);
    EXPECT_EQ(rec::McSeis3Decoder().probe(b).interval, 1000);
    EXPECT_FALSE(rec::McSeis3Decoder().probe(b.left(41)).interval);
}

TEST(ConvRecDolang, InfoFileChannelFileAndStamp)
{
    const rec::DolangDecoder d;
    // The proposed 500 matches 512 * 1000 / 1024, and a sample count of 0 proposes no interval.
    const rec::Proposal p = d.probe(dolangInfo(24, 3, 512, 1024));
    EXPECT_EQ(p.channels, 24);
    EXPECT_EQ(p.records, 3);
    EXPECT_EQ(p.recordLength, 512);
    EXPECT_EQ(p.samples, 1024);
    EXPECT_EQ(p.interval, 500);
    EXPECT_FALSE(d.probe(dolangInfo(24, 3, 512, 0)).interval);
    // Text that is not an info file proposes no channels.
    EXPECT_FALSE(d.probe("1,2,3").channels);

    DecodeParams dp = params(24, 30, 500);
    dp.stamp = QDateTime(QDate(2003, 12, 25), QTime(14, 7));
    // The stamp follows the same 30-day-month rule as Ambrogeo: 25 December gives (12 - 1) * 30 +
    // 25 = 355, and 2003 is stored as 3. EntryPlace{2, 5} puts 2 in Fldr and 5 in Tracf for this
    // single-channel file, and the 40-value file yields a 30-sample trace.
    const Collect c = decoded(d, dolangChannel(5, 40, 2), dp, EntryPlace{2, 5});
    ASSERT_EQ(c.traces.size(), 1u);
    const suite::SuTrace& t = c.traces[0];
    EXPECT_EQ(t.int32At(su::Fldr), 2);
    EXPECT_EQ(t.int32At(su::Tracf), 5);
    EXPECT_EQ(t.int16At(156), 3);
    EXPECT_EQ(t.int16At(158), 355);
    EXPECT_EQ(t.int16At(160), 14);
    EXPECT_EQ(t.int16At(162), 7);
    EXPECT_EQ(t.int16At(30), 0);
    EXPECT_EQ(t.int16At(su::Nhs), 0);
    EXPECT_EQ(t.samples[29], float(pattern(5, 29, 2)));
    // A channel file one value short of ns fails with 62, and its text gives both counts.
    EXPECT_EQ(failureOf(d, dolangChannel(1, 29), dp)->number, 62);
    EXPECT_EQ(failureOf(d, dolangChannel(1, 29), dp)->detail, "29 values, 30 needed for one channel");
}

// ---------------------------------------------------------------- ES-1225

TEST(ConvRecEs1225, BlocksFromTheEndOfTheFile)
{
    const rec::Es1225Decoder d;
    // 12 x 1000 (B = 2048): 24600 bytes leave a 24-byte header, too short
    const auto tooShort = failureOf(d, QByteArray(24600, '\0'), params(12, 1000));
    ASSERT_TRUE(tooShort);
    EXPECT_EQ(tooShort->number, 62);
    EXPECT_TRUE(tooShort->detail.contains("24600")) << tooShort->detail.toStdString();
    EXPECT_TRUE(failureOf(d, QByteArray(24624, '\0'), params(12, 1000)));    // H - 1 = 47
    EXPECT_FALSE(failureOf(d, QByteArray(24625, '\0'), params(12, 1000)));   // H - 1 = 48

    // 24700 bytes: H = 124, channel 1 read from byte 122, channel 2 from 2170
    const QByteArray record = es1225Record(12, 1000, 124);
    ASSERT_EQ(record.size(), 24700);
    const Collect c = decoded(d, record, params(12, 1000), EntryPlace{3, 1});
    ASSERT_EQ(c.traces.size(), 12u);
    EXPECT_EQ(c.traces[0].samples[0], float(suite::getInt16LE(record, 122)));
    EXPECT_EQ(c.traces[1].samples[0], float(suite::getInt16LE(record, 2170)));
    // sample 1 of channel 2 is the last word of channel 1's block; the block's 1000th word is not used
    EXPECT_EQ(c.traces[1].samples[0], float(suite::getInt16LE(record, 124 + 2048 - 2)));
    EXPECT_EQ(c.traces[1].samples[1], float(pattern(2, 0)));
    EXPECT_EQ(c.traces[1].samples[999], float(pattern(2, 998)));
    EXPECT_EQ(c.traces[1].int32At(su::Fldr), 3);   // the record's position in the list
    EXPECT_EQ(c.traces[1].int32At(su::Tracf), 2);

    // 32-bit samples: the same bytes as floats while the last read stays in the file
    const QByteArray small = es1225Record(2, 20, 60);
    const Collect f = decoded(d, small, params(2, 20, 500, SampleType::Float32));
    // Channel 2's read starts at 60 + 88 - 2, and sample 1 lies 4 bytes further on because the
    // samples are 4 bytes wide.
    EXPECT_EQ(bitsOf(f.traces[1].samples[1]), quint32(qFromLittleEndian<quint32>(small.constData() + 60 + 88 - 2 + 4)));
    // Read as 4-byte samples, 12 channels of 1000 would reach past the file's end, so the same
    // record fails with 62.
    EXPECT_EQ(failureOf(d, record, params(12, 1000, 500, SampleType::Int32))->number, 62);
}

// ---------------------------------------------------------------- OYO

TEST(ConvRecOyo, HeaderTextsAndChannelBlocks)
{
    const rec::OyoDecoder d;
    const QByteArray record = oyoRecord(3, 1000, true);
    // The proposal gives 24 channels although the record was built with 3, and it gives the
    // interval in milliseconds.
    const rec::Proposal p = d.probe(record);
    EXPECT_EQ(p.channels, 24);
    EXPECT_EQ(p.samples, 1000);
    EXPECT_EQ(p.intervalMs, 0.25);

    // short integers: channel 2 read from 6144 + 4 * 1000 = 10144, not 8144
    const Collect c = decoded(d, record, params(3, 1000, 250), EntryPlace{2, 1});
    ASSERT_EQ(c.traces.size(), 3u);
    EXPECT_EQ(c.traces[1].samples[0], float(suite::getInt16LE(record, 10144)));
    EXPECT_EQ(c.traces[1].samples[5], float(pattern(2, 5)));
    const suite::SuTrace& t = c.traces[1];
    EXPECT_EQ(t.int32At(su::Fldr), 17);   // the header's record number, not the list position
    EXPECT_EQ(t.int16At(su::Duse), 1);
    // The source coordinates, the delay and the words at 144, 148 and 150 come from the fixture's
    // header texts, not from the parameters.
    EXPECT_EQ(t.int32At(su::Sx), 1234);
    EXPECT_EQ(t.int32At(su::Sy), -4321);
    EXPECT_EQ(t.int16At(su::Delrt), 12);
    EXPECT_EQ(t.int16At(148), 10);
    EXPECT_EQ(t.int16At(150), 250);
    EXPECT_EQ(t.int16At(144), 50);
    EXPECT_EQ(t.dt(), 250);

    const Collect l = decoded(d, oyoRecord(2, 10, false), params(2, 10, 250, SampleType::Int32));
    EXPECT_EQ(l.traces[1].samples[9], float(pattern(2, 9) * 1000));

    OyoTexts letters;
    // Letters where the low-cut number is expected read 0 instead of failing.
    letters.lowCut = "LOWC";
    EXPECT_EQ(decoded(d, oyoRecord(1, 4, true, letters), params(1, 4)).traces[0].int16At(148), 0);
    OyoTexts big;
    big.delay = "   400000";
    // A delay of 400000 does not fit its 16-bit header word, so the decode fails with 6 and names
    // the delay.
    const auto misfit = failureOf(d, oyoRecord(1, 4, true, big), params(1, 4));
    ASSERT_TRUE(misfit);
    EXPECT_EQ(misfit->number, 6);
    EXPECT_TRUE(misfit->detail.contains("delay 400000"));
    EXPECT_EQ(failureOf(d, record.chopped(1), params(3, 1000, 250, SampleType::Int32))->number, 62);
}

// ---------------------------------------------------------------- raw binary

TEST(ConvRecRaw, ReadPositionsTypesAndBits)
{
    // Channel c starts after the file header, c trace headers and c - 1 sample blocks: 10 + 32 =
    // 42 for channel 1, and 10 + 2 * 32 + 100 * 2 = 274 for channel 2.
    EXPECT_EQ(rec::RawDecoder::readPosition(10, 32, 100, 2, 1), 42);
    EXPECT_EQ(rec::RawDecoder::readPosition(10, 32, 100, 2, 2), 274);
    // A record is the file header plus, for each channel, its trace header and its samples: 2048 +
    // 24 * (0 + 1024 * 4) = 100352.
    EXPECT_EQ(rec::RawDecoder::recordSize(2048, 0, 24, 1024, 4), 100352);

    const rec::RawDecoder d;
    const QByteArray twoByte = rawRecord(10, 32, 2, 100, SampleType::Int16, [](int c, int s) { return c == 1 && s == 0 ? -1.0f : float(pattern(c, s)); });
    // The file header is 10 bytes and the trace header 32, as in the positions above; the -1.0
    // written as a 2-byte integer reads back as -1.
    const Collect c = decoded(d, twoByte, params(2, 100, 480, SampleType::Int16, 10, 32), EntryPlace{5, 1});
    EXPECT_EQ(c.traces[0].samples[0], -1.0f);
    EXPECT_EQ(c.traces[1].samples[0], float(suite::getInt16LE(twoByte, 274)));
    EXPECT_EQ(c.traces[1].int32At(su::Fldr), 5);
    EXPECT_EQ(c.traces[1].int16At(su::Duse), 1);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    QByteArray floats = rawRecord(0, 0, 1, 4, SampleType::Float32, [&](int, int s) { return s == 2 ? nan : 1.5f * s; });
    // Byte 12 is sample 3 of this header-less 4-byte record, and its signalling NaN must come
    // through with the same bits.
    putI32(floats, 12, qint32(0x7fa00001));   // a signalling NaN pattern
    const Collect f = decoded(d, floats, params(1, 4, 1, SampleType::Float32));
    EXPECT_EQ(bitsOf(f.traces[0].samples[2]), bitsOf(nan));
    EXPECT_EQ(bitsOf(f.traces[0].samples[3]), 0x7fa00001u);

    // 16777216 is 2^24, and the fixture's 16777217.0f is already that float, so this case checks a
    // value at the edge of float precision.
    const QByteArray ints = rawRecord(0, 0, 1, 2, SampleType::Int32, [](int, int s) { return s ? 16777217.0f : -7.0f; });
    EXPECT_EQ(decoded(d, ints, params(1, 2, 1, SampleType::Int32)).traces[0].samples, (std::vector<float>{-7, 16777216}));
    EXPECT_EQ(failureOf(d, twoByte.chopped(1), params(2, 100, 480, SampleType::Int16, 10, 32))->number, 62);
    // A negative file header offset fails with 5.
    EXPECT_EQ(failureOf(d, twoByte, params(2, 100, 480, SampleType::Int16, -10, 32))->number, 5);
}

// ---------------------------------------------------------------- cross-checks

TEST(ConvRecCrossCheck, AbemReadAsRawGivesTheSameSamples)
{
    // ABEM samples lie channel after channel as 2-byte integers after the 2048-byte header, so a
    // raw read with that offset and no trace headers must agree trace for trace.
    const QByteArray record = abemRecord(24, 300);
    const Collect abem = decoded(rec::AbemDecoder(), record, params(24, 300));
    const Collect raw = decoded(rec::RawDecoder(), record, params(24, 300, 500, SampleType::Int16, 2048, 0));
    ASSERT_EQ(abem.traces.size(), raw.traces.size());
    for (size_t i = 0; i < abem.traces.size(); ++i)
        EXPECT_EQ(abem.traces[i].samples, raw.traces[i].samples) << i;
}

TEST(ConvRecCrossCheck, SuReadAsRawGivesItsSamplesBitForBit)
{
    const int ns = 16, traces = 5;
    // Builds an SU file by hand: a 240-byte header holding only ns, then 16 little-endian floats
    // per trace.
    QByteArray su;
    std::vector<std::vector<quint32>> bits(traces);
    for (int k = 0; k < traces; ++k) {
        QByteArray h(240, '\0');
        suite::putInt16LE(h, su::Ns, ns);
        su += h;
        for (int s = 0; s < ns; ++s) {
            // Sample 3 is a quiet NaN whose payload differs per trace, and sample 4 is a negative
            // signalling NaN. Comparing bits rather than floats keeps these cases testable, since
            // NaN never compares equal.
            const quint32 b = s == 3 ? 0x7fc00000u + quint32(k) : s == 4 ? 0xff800001u : bitsOf(float(k * 100 + s) / 7.0f);
            bits[size_t(k)].push_back(b);
            su.resize(su.size() + 4);
            qToLittleEndian<quint32>(b, su.data() + su.size() - 4);
        }
    }
    // Read as raw with no file header and a 240-byte trace header, the SU traces must keep every
    // sample's bits.
    const Collect raw = decoded(rec::RawDecoder(), su, params(traces, ns, 1, SampleType::Float32, 0, 240));
    ASSERT_EQ(raw.traces.size(), size_t(traces));
    for (int k = 0; k < traces; ++k)
        for (int s = 0; s < ns; ++s)
            EXPECT_EQ(bitsOf(raw.traces[size_t(k)].samples[size_t(s)]), bits[size_t(k)][size_t(s)]) << k << " " << s;
}
