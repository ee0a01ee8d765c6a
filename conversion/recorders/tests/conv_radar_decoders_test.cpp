// The sample-table and radar decoders, the DZT header, the radar header keys
// and the streamed profile conversion, on small fixtures.

#include "RadarFixtures.h"
#include "common/SuFile.h"
#include "conversion/hub/tests/ConvHubTestSupport.h"
#include "conversion/recorders/RadarConversion.h"
#include "conversion/recorders/decoders/RadarDecoders.h"
#include "conversion/recorders/decoders/TextItems.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace radartest;
using rectest::Collect;
namespace su = suite::su;

namespace {

// Tests the text-item splitter, the two sample-table decoders, the DZT header reader and its size
// proposals, the DT1, RAMAC and DZT profile decoders, the DT1 and RAMAC header-key readers with
// their small rules, and the streamed profile conversion. The byte images come from
// RadarFixtures.h, and the real sample files are not used here. Each profile decode wraps the
// bytes in a QBuffer and sends the traces to a Collect sink, whose headers and samples the tests
// then check. The conversion test works in a temporary folder and checks that each failure leaves
// the earlier output and the folder's file list as they were.
rec::DecodeParams tableParams(int traces, int ns, int dt = 100)
{
    return rectest::params(traces, ns, dt);
}

// r becomes the time-zero sample, so the decoders keep samples r to ns - 1. spacing is the trace
// spacing and dt the sample interval written to each trace.
rec::ProfileParams profile(qint64 traces, int ns, int r = 0, double spacing = 0, int dt = 400)
{
    rec::ProfileParams p;
    p.traces = traces;
    p.samples = ns;
    p.timeZero = r;
    p.spacing = spacing;
    p.interval = qint16(dt);
    return p;
}

// QBuffer takes a pointer to a non-const QByteArray, so the bytes are copied. The copy lives until
// decode returns, which is as long as the buffer reads it.
rec::DecodeResult decodeProfile(const rec::ProfileDecoder& d, const QByteArray& bytes, const rec::ProfileParams& p,
                                Collect& sink)
{
    QByteArray copy = bytes;
    QBuffer in(&copy);
    in.open(QIODevice::ReadOnly);
    return d.decode(in, p, sink);
}

} // namespace

// ---------------------------------------------------------------- tables

TEST(TextItemsQuoted, QuotesHoldCommasAndEndAtTheSeparator)
{
    // The expected list shows how quoted items are split. Blanks around an item are trimmed. Text
    // after a closing quote, up to the separator, is dropped ("x"y gives x). An unclosed quote at
    // the end of the input runs to the end ("open).
    rec::TextItems items(QByteArrayView("\"1,5\", 2 ,\"x\"y,3\r\n\"4\"\r\n\"open"), rec::ItemSeparators::CommaLineEndQuoted);
    QList<QByteArray> got;
    while (const auto item = items.next())
        got << item->toByteArray();
    EXPECT_EQ(got, (QList<QByteArray>{"1,5", "2", "x", "3", "4", "open"}));
    // without quotes a quote is an ordinary character
    EXPECT_EQ(rec::countColumnItems("\"1,5\",2"), 3);
    // The quote-aware table count keeps "1,5" as one item, so it gives 2 where the plain column
    // count gives 3.
    EXPECT_EQ(rec::countTableItems("\"1,5\",2"), 2);
}

TEST(AsciiColumn, LineJIsSampleJAndNonNumbersAreCounted)
{
    const rec::AsciiColumnDecoder radar(true), plain(false);
    Collect sink;
    // The second argument asks for 1 trace of 5 samples. The braces give {4, 1}, and the checks
    // below show the 4 landing in Tracf and Cdp and the 1 in Fldr. "-2E1 tail" yields its leading
    // number, -20, and is not counted as a non-number. Non-numbers become 0.
    const rec::DecodeResult r = radar.decode("1.5\r\nabc\r\n\r\n-2E1 tail\r\n7\r\n8\r\n", tableParams(1, 5), {4, 1}, sink);
    ASSERT_TRUE(r.ok()) << r.error->detail.toStdString();
    EXPECT_EQ(r.nonNumbers, 2);   // "abc" and the empty line
    ASSERT_EQ(sink.traces.size(), 1u);
    const suite::SuTrace& t = sink.traces[0];
    EXPECT_EQ(t.samples, (std::vector<float>{1.5f, 0.f, 0.f, -20.f, 7.f}));   // line 6 is not read
    EXPECT_EQ(t.int32At(su::Tracl), 0);
    EXPECT_EQ(t.int32At(su::Fldr), 1);
    EXPECT_EQ(t.int32At(su::Tracf), 4);
    EXPECT_EQ(t.int32At(su::Cdp), 4);
    // The radar variant writes 95 here, while the plain one writes 1 (checked below).
    EXPECT_EQ(t.int16At(su::Nhs), 95);
    EXPECT_EQ(t.int16At(su::Duse), 1);
    EXPECT_EQ(t.ns(), 5);
    EXPECT_EQ(t.dt(), 100);

    Collect plainSink;
    ASSERT_TRUE(plain.decode("1\n2\n", tableParams(1, 2), {1, 1}, plainSink).ok());
    EXPECT_EQ(plainSink.traces[0].int16At(su::Nhs), 1);

    Collect shortSink;
    // Three samples are asked for but only two lines exist. The decoder fails with ShortFile and
    // puts no trace at all, not a partial one.
    const rec::DecodeResult cut = plain.decode("1\n2\n", tableParams(1, 3), {1, 1}, shortSink);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error->number, rec::failure::ShortFile);
    EXPECT_TRUE(shortSink.traces.empty());
}

TEST(CommaTable, RowsAreSamplesColumnsAreTraces)
{
    // 3 columns, 512 rows: the selection counts 1536 items, proposes 1535 / 512 -> 3
    QByteArray table;
    for (int i = 0; i < 512; ++i)
        table += QByteArray::number(i) + "," + QByteArray::number(1000 + i) + ",\"" + QByteArray::number(-i) + "\"\r\n";
    // Each row has three items, the quoted third one among them: 3 x 512 = 1536.
    EXPECT_EQ(rec::countTableItems(table), 1536);
    const rec::CommaTableDecoder plain(false);
    Collect sink;
    const rec::DecodeResult r = plain.decode(table, tableParams(3, 512), {}, sink);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(sink.traces.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(sink.traces[j].int32At(su::Tracf), j + 1);
        EXPECT_EQ(sink.traces[j].int16At(su::Nhs), 1);
    }
    // Column j of row k is sample k of trace j + 1. Row 7 of column 0 is 7, row 0 of column 1 is
    // 1000, and row 511 of column 2 is the quoted -511.
    EXPECT_EQ(sink.traces[0].samples[7], 7.f);
    EXPECT_EQ(sink.traces[1].samples[0], 1000.f);
    EXPECT_EQ(sink.traces[2].samples[511], -511.f);
}

TEST(CommaTable, DztBoxSubtracts32767AndClearsTheFirstTwoSamples)
{
    const rec::CommaTableDecoder dzt(true);
    Collect sink;
    // Column 0 reads 9, 9, 40000 and x. The first two samples are set to 0, 40000 - 32767 = 7233,
    // and the non-number x counts as 0, so it becomes -32767. Column 1 reads 9, 9, 32767 and 0,
    // which gives 0, 0, 0 and -32767.
    const rec::DecodeResult r = dzt.decode("9,9\r\n9,9\r\n40000,32767\r\nx,0\r\n", tableParams(2, 4), {}, sink);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.nonNumbers, 1);
    ASSERT_EQ(sink.traces.size(), 2u);
    EXPECT_EQ(sink.traces[0].samples, (std::vector<float>{0.f, 0.f, 7233.f, -32767.f}));
    EXPECT_EQ(sink.traces[1].samples, (std::vector<float>{0.f, 0.f, 0.f, -32767.f}));
    EXPECT_EQ(sink.traces[1].int16At(su::Nhs), 95);

    Collect shortSink;
    // Two traces of 2 samples need 4 items, and only 3 are present.
    const rec::DecodeResult cut = dzt.decode("1,2,3", tableParams(2, 2), {}, shortSink);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error->number, rec::failure::ShortFile);
    EXPECT_TRUE(shortSink.traces.empty());
}

// ---------------------------------------------------------------- DZT header

TEST(DztHeader, FieldsAndProposals)
{
    DztFields f;
    f.samples = 512;
    // The file is the 1024-byte header plus 204800 data bytes, with zero traces written by the
    // fixture itself.
    const QByteArray file = dztFile(f, 0, nullptr) + QByteArray(204800, '\0');
    const auto h = rec::readDztHeader(file);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->constant, 1024);
    EXPECT_EQ(h->samples, 512);
    EXPECT_EQ(h->channels, 1);
    // These values agree with 48 * 1000 / 512 = 93.75 from the window and sample count, and with
    // 100 / 50 = 2 from 50 scans per metre.
    EXPECT_EQ(*h->interval(), 93.75f);
    EXPECT_EQ(*h->spacing(), 2.0f);

    struct Row {
        qint16 bits;
        int bytes;
        qint64 traces;
    };
    // 204800 data bytes / (512 samples x bytes per sample) gives 400, 200 and 100 traces. The 5
    // extra bytes passed in the size come back as leftOver.
    for (const Row row : {Row{8, 1, 400}, Row{16, 2, 200}, Row{32, 4, 100}}) {
        rec::DztHeader x = *h;
        x.bits = row.bits;
        const auto p = rec::proposeDzt(x, file.size() + 5);
        ASSERT_TRUE(p) << row.bits;
        EXPECT_EQ(p->sampleBytes, row.bytes);
        EXPECT_EQ(p->traces, row.traces);
        EXPECT_EQ(p->leftOver, 5);   // a partial last trace is dropped
    }
    rec::DztHeader odd = *h;
    odd.bits = 12;
    rec::DecodeError error;
    // 12 bits is not a whole number of bytes, so no proposal is made and the error detail names
    // the bit count.
    EXPECT_FALSE(rec::proposeDzt(odd, file.size(), &error));
    EXPECT_TRUE(error.detail.contains(QLatin1String("12 bits")));
    // a window of 0 gives no interval (the box keeps its text)
    rec::DztHeader noWindow = *h;
    noWindow.window = 0;
    EXPECT_FALSE(noWindow.interval());
    // One byte short of the 1024-byte header is a ShortFile failure.
    EXPECT_FALSE(rec::readDztHeader(file.left(1023), &error));
    EXPECT_EQ(error.number, rec::failure::ShortFile);
}

// ---------------------------------------------------------------- profiles

TEST(Dt1Profile, TimeZeroKeepsSamplesRToNs)
{
    const QByteArray file = dt1File(3, 20);
    const rec::Dt1Decoder d;
    // Each r keeps samples r to 19. For example, r = 12 gives 8 samples, the first being
    // pattern(i, 12).
    for (const int r : {0, 1, 12, 19}) {
        Collect sink;
        const rec::DecodeResult res = decodeProfile(d, file, profile(3, 20, r), sink);
        ASSERT_TRUE(res.ok()) << r;
        ASSERT_EQ(sink.traces.size(), 3u);
        for (int i = 1; i <= 3; ++i) {
            const suite::SuTrace& t = sink.traces[size_t(i - 1)];
            ASSERT_EQ(t.samples.size(), size_t(20 - r));
            EXPECT_EQ(t.ns(), 20 - r);
            for (int k = 0; k < 20 - r; ++k)
                ASSERT_EQ(t.samples[size_t(k)], float(pattern(i, k + r))) << "r " << r << " trace " << i;
        }
    }
    Collect sink;
    // A time zero below 0, or at or beyond ns, is a BadParameter. Both calls share one sink, so
    // neither call put a trace.
    for (const int r : {-1, 20}) {
        const rec::DecodeResult bad = decodeProfile(d, file, profile(3, 20, r), sink);
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error->number, rec::failure::BadParameter);
    }
    EXPECT_TRUE(sink.traces.empty());
}

TEST(Dt1Profile, HeaderWordsAndSpacing)
{
    struct Row {
        double spacing;
        std::vector<int> sx;
    };
    const rec::Dt1Decoder d;
    // The rows show Sx equal to (i - 1) x spacing rounded to the nearest integer. With 0.2,
    // positions 0, 0.2, 0.4, 0.6 and 0.8 give 0, 0, 0, 1 and 1. With 0.1, every position is below
    // 0.5 and gives 0.
    for (const Row& row : {Row{20, {0, 20, 40, 60, 80}}, Row{0.2, {0, 0, 0, 1, 1}}, Row{0.1, {0, 0, 0, 0, 0}}}) {
        Collect sink;
        ASSERT_TRUE(decodeProfile(d, dt1File(5, 4), profile(5, 4, 0, row.spacing, 800), sink).ok());
        for (int i = 1; i <= 5; ++i) {
            const suite::SuTrace& t = sink.traces[size_t(i - 1)];
            EXPECT_EQ(t.int32At(su::Sx), row.sx[size_t(i - 1)]) << row.spacing << " trace " << i;
            EXPECT_EQ(t.int32At(su::Tracl), i);
            EXPECT_EQ(t.int32At(su::Tracr), i);
            EXPECT_EQ(t.int32At(su::Tracf), i);
            EXPECT_EQ(t.int32At(su::Cdp), i);
            EXPECT_EQ(t.int32At(su::Fldr), 1);
            EXPECT_EQ(t.int16At(su::Nhs), 95);
            EXPECT_EQ(t.int16At(su::Duse), 1);
            EXPECT_EQ(t.dt(), 800);
        }
    }
    Collect sink;
    // Trace 5 would sit at 4e9, which is beyond the int32 range of Sx, so the decode fails with
    // DoesNotFit.
    const rec::DecodeResult far = decodeProfile(d, dt1File(5, 4), profile(5, 4, 0, 1e9), sink);
    ASSERT_FALSE(far.ok());
    EXPECT_EQ(far.error->number, rec::failure::DoesNotFit);
}

TEST(RamacProfile, PositionsSpacingAndDateWords)
{
    const rec::RamacDecoder d;
    // Time zero 2 leaves 6 - 2 = 4 samples. The spacing 5 gives each trace the position 5 x (i -
    // 1), and 195 is the sample interval.
    rec::ProfileParams p = profile(3, 6, 2, 5, 195);
    p.stamp = QDateTime(QDate(2024, 3, 15), QTime(10, 42, 31));
    Collect sink;
    ASSERT_TRUE(decodeProfile(d, ramacFile(3, 6), p, sink).ok());
    for (int i = 1; i <= 3; ++i) {
        const suite::SuTrace& t = sink.traces[size_t(i - 1)];
        const int e = 5 * (i - 1);
        for (const int word : {16, su::Offset, su::Sx, su::Gx})
            EXPECT_EQ(t.int32At(word), e) << "byte " << word;
        EXPECT_EQ(t.int32At(su::Tracl), i);
        EXPECT_EQ(t.int32At(24), i);   // cdpt
        EXPECT_EQ(t.int16At(30), 0);   // nvs
        EXPECT_EQ(t.int16At(su::Nhs), 95);
        EXPECT_EQ(t.int16At(su::Duse), 0);
        EXPECT_EQ(t.int16At(su::Scalco), 1);
        // For the 2024-03-15 stamp, 24 is the two-digit year and 75 is the day of the year (31 +
        // 29 + 15, since 2024 is a leap year). 10 and 42 are the hour and minute.
        EXPECT_EQ(t.int16At(156), 24);
        EXPECT_EQ(t.int16At(158), 75);
        EXPECT_EQ(t.int16At(160), 10);
        EXPECT_EQ(t.int16At(162), 42);
        // The spacing 5 appears as a float at both bytes 180 and 188.
        EXPECT_EQ(t.floatAt(180), 5.0f);
        EXPECT_EQ(t.floatAt(188), 5.0f);
        EXPECT_EQ(t.ns(), 4);
        EXPECT_EQ(t.dt(), 195);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(t.samples[size_t(k)], float(pattern(i, k + 2)));
    }
}

TEST(DztProfile, UnsignedSamplesDividedByTheConstant)
{
    struct Row {
        qint16 bits;
        qint64 raw;
        qint32 divisor;
        float expected;
    };
    const rec::DztDecoder d;
    // For 8 and 16 bits, the rows fit stored minus 2^(bits-1) - 1, divided by the divisor. For
    // example, 16-bit 65535 - 32767 = 32768, (0x8000 + 1023 - 32767) / 1024 = 1, and 8-bit (0 -
    // 127) / 2 = -63.5. The 32-bit rows are signed and only divided: 4096 / -1024 = -4.
    for (const Row& row : {Row{16, 32768, 1, 1.f}, Row{16, 0, 1, -32767.f}, Row{16, 65535, 1, 32768.f},
                           Row{16, 0x8000 + 1023, 1024, 1.0f}, Row{8, 255, 1, 128.f}, Row{8, 0, 2, -63.5f},
                           Row{32, -70000, 1, -70000.f}, Row{32, 4096, -1024, -4.f}}) {
        DztFields f;
        f.bits = row.bits;
        f.samples = 3;
        rec::ProfileParams p = profile(2, 3, 0, 0.1, 20);
        // The byte width is set both in the file layout and in the params, so the decoder reads
        // whole samples.
        p.sampleBytes = row.bits / 8;
        p.divisor = row.divisor;
        Collect sink;
        ASSERT_TRUE(decodeProfile(d, dztFile(f, 2, [&](int, int) { return row.raw; }), p, sink).ok());
        ASSERT_EQ(sink.traces.size(), 2u);
        EXPECT_EQ(sink.traces[1].samples[2], row.expected) << row.bits << " bits, raw " << row.raw;
        EXPECT_EQ(sink.traces[1].int32At(su::Tracf), 2);
        EXPECT_EQ(sink.traces[1].int32At(24), 2);
        // Unlike the DT1 and RAMAC traces, Tracl stays 0 here, while Tracf and byte 24 carry the
        // trace number 2.
        EXPECT_EQ(sink.traces[1].int32At(su::Tracl), 0);
        EXPECT_EQ(sink.traces[1].floatAt(180), 0.1f);
        EXPECT_EQ(sink.traces[1].floatAt(188), 0.1f);
        EXPECT_EQ(sink.traces[1].dt(), 20);
    }
}

// Every decoder on its fixture cut at 0 bytes, inside its header, one byte
// short, and on 4 KB of random bytes: an error, no trace.
TEST(RadarDecoders, CutAndGarbageFilesGiveAnErrorAndNoTraces)
{
    // fixtures larger than 4 KB, so that random bytes are too short for them
    DztFields f;
    f.samples = 1024;
    // Shifting the pattern by 32767 keeps every stored value in the unsigned 16-bit range, because
    // the pattern lies between -15000 and 15010.
    const QByteArray dzt = dztFile(f, 4, [](int i, int k) { return 32767 + pattern(i, k); });
    struct Fixture {
        const char* name;
        const rec::ProfileDecoder* decoder;
        QByteArray bytes;
        rec::ProfileParams params;
        qsizetype inHeader;
    };
    const rec::Dt1Decoder dt1;
    const rec::RamacDecoder ramac;
    const rec::DztDecoder dztDecoder;
    // The byte counts are the cut points inside each header. DT1 is cut at 100 of its first
    // 128-byte trace header. RAMAC is cut at 1 byte, half a sample. DZT is cut at 500 of its
    // 1024-byte header. The full fixtures are 8704, 8192 and 9216 bytes.
    const std::vector<Fixture> fixtures = {
        {"DT1", &dt1, dt1File(4, 1024), profile(4, 1024, 3), 100},
        {"RAMAC", &ramac, ramacFile(4, 1024), profile(4, 1024), 1},
        {"DZT", &dztDecoder, dzt, profile(4, 1024), 500},
    };
    for (const Fixture& fx : fixtures) {
        Collect whole;
        ASSERT_TRUE(decodeProfile(*fx.decoder, fx.bytes, fx.params, whole).ok()) << fx.name;
        // Every input here is too short for the 4 traces the params declare, so each one must fail
        // as ShortFile before any trace is put.
        for (const QByteArray& bad : {QByteArray(), fx.bytes.left(fx.inHeader), fx.bytes.left(fx.bytes.size() - 1),
                                      garbage()}) {
            Collect sink;
            const rec::DecodeResult r = decodeProfile(*fx.decoder, bad, fx.params, sink);
            ASSERT_FALSE(r.ok()) << fx.name << " " << bad.size() << " bytes";
            EXPECT_EQ(r.error->number, rec::failure::ShortFile) << fx.name;
            EXPECT_TRUE(sink.traces.empty()) << fx.name;
        }
    }
    // the DZT selection refuses a cut or random header
    for (const QByteArray& bad : {QByteArray(), dzt.left(500), garbage()}) {
        rec::DecodeError error;
        const auto h = rec::readDztHeader(bad, &error);
        // This passes whether the header read or the proposal refuses. Either way, the error
        // detail must be filled in.
        EXPECT_FALSE(h && rec::proposeDzt(*h, bad.size(), &error)) << bad.size();
        EXPECT_FALSE(error.detail.isEmpty());
    }
    // the tables
    const rec::AsciiColumnDecoder column(false);
    const rec::CommaTableDecoder table(true);
    QByteArray columnFile, tableFile;
    for (int k = 0; k < 64; ++k) {
        columnFile += QByteArray::number(pattern(1, k)) + "\r\n";
        tableFile += QByteArray::number(pattern(1, k)) + "," + QByteArray::number(pattern(2, k)) + "\r\n";
    }
    // Each column line is 8 bytes (six characters and CR LF), so 200 bytes hold only 25 of the 64
    // lines.
    for (const QByteArray& bad : {QByteArray(), columnFile.left(200), garbage()}) {
        Collect sink;
        EXPECT_FALSE(column.decode(bad, tableParams(1, 64), {}, sink).ok());
        EXPECT_TRUE(sink.traces.empty());
    }
    // Cutting at the last comma drops the last row's second item, which leaves 127 of the 128
    // items needed.
    for (const QByteArray& bad : {QByteArray(), tableFile.left(tableFile.lastIndexOf(',')), garbage()}) {
        Collect sink;
        EXPECT_FALSE(table.decode(bad, tableParams(2, 64), {}, sink).ok()) << bad.size();
        EXPECT_TRUE(sink.traces.empty());
    }
}

// ---------------------------------------------------------------- header keys

TEST(RadarHeaders, Dt1KeysAndDerivedBoxes)
{
    convtest::Fixture fx;
    // The lines end in CR CR LF, and no time-zero key is present.
    const QString text = QStringLiteral("NUMBER OF TRACES   = 251 \r\r\nNUMBER OF PTS/TRC  = 480 \r\r\n"
                                        "TOTAL TIME WINDOW  = 384 \r\r\nSTARTING POSITION  = 0.0000\r\r\n"
                                        "FINAL POSITION     = 50.0000\r\r\n");
    const conv::Dt1Header h = conv::readDt1Header(fx.hub, text);
    EXPECT_EQ(h.samples, 480);
    EXPECT_EQ(h.traces, 251);
    EXPECT_EQ(h.timeZero, 0);   // missing: a beep and 0, not the key before it
    EXPECT_EQ(fx.prompts.beeps, 1);
    // These values agree with 384 / 480 = 0.8 for the interval and (50 - 0) / (251 - 1) = 0.2 for
    // the spacing.
    EXPECT_DOUBLE_EQ(*h.interval(), 0.8);
    EXPECT_DOUBLE_EQ(*h.spacing(), 0.2);
    EXPECT_FALSE(conv::Dt1Header{}.interval());
    EXPECT_FALSE(conv::Dt1Header{}.spacing());
    // The five header lines give five line feeds; the doubled carriage returns add none.
    EXPECT_EQ(conv::headerDisplayText(text).count(QLatin1Char('\n')), 5);
}

TEST(RadarHeaders, RamacKeysAndTheIntervalFromTheWindow)
{
    struct Row {
        const char* text;
        double interval;
        double traces;
        double spacing;
        int beeps;
    };
    for (const Row& row : {
             // This row has a TIME INTERVAL of 0, so the interval becomes 100 / 512 = 0.1953125.
             // Each missing key below adds one beep.
             Row{"SAMPLES:512\r\nTIME INTERVAL: 0.000000\r\nTIMEWINDOW:100\r\nLAST TRACE:7\r\nDISTANCE INTERVAL: 0.5\r\n",
                 0.1953125, 7, 0.5, 0},
             // a missing TIME INTERVAL is 0, then window / samples; a missing DISTANCE INTERVAL is 0
             Row{"SAMPLES:512\r\nLAST TRACE:2156\r\nTIMEWINDOW:100\r\n", 0.1953125, 2156, 0, 2},
             Row{"SAMPLES:568\r\nTIME INTERVAL: 0.25\r\nTIMEWINDOW:100\r\nLAST TRACE:9\r\n", 0.25, 9, 0, 1},
         }) {
        convtest::Fixture fx;
        const conv::RamacHeader h = conv::readRamacHeader(fx.hub, QString::fromLatin1(row.text));
        EXPECT_DOUBLE_EQ(h.interval, row.interval) << row.text;
        EXPECT_EQ(h.traces, row.traces);
        EXPECT_EQ(h.spacing, row.spacing);
        EXPECT_EQ(fx.prompts.beeps, row.beeps) << row.text;
    }
}

TEST(RadarHeaders, SmallRules)
{
    // Each proposal equals the byte count / 1024, written with a leading blank: 491520 gives 480
    // and 2449216 gives 2391.8125.
    EXPECT_EQ(conv::ramacTraceProposal(491520), QStringLiteral(" 480"));
    EXPECT_EQ(conv::ramacTraceProposal(500000), QStringLiteral(" 488.28125"));
    EXPECT_EQ(conv::ramacTraceProposal(2449216), QStringLiteral(" 2391.8125"));
    struct Row {
        double ns;
        int dt;   // 0: refused
    };
    // The rows fit nanoseconds x 1000 rounded to the nearest integer: 0.192885... gives 192.89,
    // which becomes 193. 32.767 gives the largest accepted value, 32767, and 32.768 is refused as
    // 32768. Zero and negative inputs are refused too.
    for (const Row row : {Row{0.8, 800}, Row{0.4, 400}, Row{0.192885873239437, 193}, Row{32.767, 32767},
                          Row{32.768, 0}, Row{40, 0}, Row{0, 0}, Row{-1, 0}})
        EXPECT_EQ(conv::nanosecondsToDt(row.ns).value_or(0), row.dt) << row.ns;
}

TEST(RadarHeaders, CompanionFilesInAnyLetterCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(convtest::writeBytes(dir.filePath(QStringLiteral("LINE1.DT1")), "x"));
    // With no HD file in any letter case, the result is an empty string.
    EXPECT_EQ(conv::companionFile(dir.filePath(QStringLiteral("LINE1.DT1")), QStringLiteral("HD")), QString());
    ASSERT_TRUE(convtest::writeBytes(dir.filePath(QStringLiteral("LINE1.hd")), "x"));
    EXPECT_EQ(conv::companionFile(dir.filePath(QStringLiteral("LINE1.DT1")), QStringLiteral("HD")),
              dir.filePath(QStringLiteral("LINE1.hd")));
    ASSERT_TRUE(convtest::writeBytes(dir.filePath(QStringLiteral("LINE1.HD")), "x"));
    // When both LINE1.hd and LINE1.HD exist, the expectation is the name spelled exactly as asked.
    EXPECT_EQ(conv::companionFile(dir.filePath(QStringLiteral("LINE1.DT1")), QStringLiteral("HD")),
              dir.filePath(QStringLiteral("LINE1.HD")));
}

// ---------------------------------------------------------------- conversion

TEST(ProfileConversion, WritesThroughATemporaryFileAndKeepsAnOldOutputOnFailure)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("line.DT1"));
    const QString output = dir.filePath(QStringLiteral("line.SU"));
    ASSERT_TRUE(convtest::writeBytes(data, dt1File(6, 10)));
    const rec::Dt1Decoder decoder;
    conv::ProfileJob job;
    job.decoder = &decoder;
    // Time zero 2 turns the 10 samples into 8. The last sample of trace 6 is then pattern(6, 9),
    // because 7 + 2 = 9.
    job.params = profile(6, 10, 2, 1, 400);
    job.input = data;
    job.output = output;
    qint64 seen = 0;
    job.progress = [&](qint64 i) { seen = i; };
    const conv::ConversionOutcome ok = conv::runProfileConversion(job);
    ASSERT_TRUE(ok.ok) << ok.detail.toStdString();
    EXPECT_EQ(ok.traces, 6);
    // The last progress call reports the count of traces written.
    EXPECT_EQ(seen, 6);
    suite::SuFile f;
    ASSERT_TRUE(f.open(output));
    EXPECT_EQ(f.traceCount(), 6);
    EXPECT_EQ(f.ns(), 8);
    EXPECT_EQ((*f.readSamples(6))[7], float(pattern(6, 9)));
    f.close();

    // each failure names the file, writes nothing and keeps the old output
    const QByteArray old = convtest::bytesOf(output);
    struct Row {
        QByteArray data;   // empty: no data file
        qint64 traces;
        int number;
    };
    // The failing inputs are a file cut to 50 bytes, 7 traces asked of a 6-trace file, and 30
    // traces of 148 bytes asked of 4096 random bytes. All three are ShortFile. The last row has no
    // data file at all, which is MissingFile.
    for (const Row& row : {Row{dt1File(6, 10).left(50), 6, rec::failure::ShortFile},
                           Row{dt1File(6, 10), 7, rec::failure::ShortFile}, Row{garbage(), 30, rec::failure::ShortFile},
                           Row{QByteArray(), 6, rec::failure::MissingFile}}) {
        QFile::remove(data);
        if (!row.data.isNull())
            ASSERT_TRUE(convtest::writeBytes(data, row.data));
        job.params.traces = row.traces;
        const conv::ConversionOutcome out = conv::runProfileConversion(job);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.number, row.number);
        EXPECT_TRUE(out.detail.contains(data)) << out.detail.toStdString();
        EXPECT_EQ(convtest::bytesOf(output), old);
        // Hidden files are counted too, so no temporary file may remain. The folder must hold only
        // the output, plus the data file when one was written.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), row.data.isNull() ? 1 : 2);
    }
    // the data file is never its own output
    job.output = data;
    // The output path is the input path here, and the run must refuse it.
    EXPECT_FALSE(conv::runProfileConversion(job).ok);
}
